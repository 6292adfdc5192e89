/*
 * Backs PlatformMutex with a pthread mutex, made with default attributes by placement new in the
 * class's 64-byte storage.
 */
#include "platform_mutex.h"

#include <pthread.h>

#include <new>

namespace quillane {

static_assert(sizeof(pthread_mutex_t) <= 64 && alignof(pthread_mutex_t) <= 8);

namespace {

// std::launder lets the cast pointer reach the mutex the constructor placed in the byte array.
pthread_mutex_t* mutexIn(unsigned char* storage) { return std::launder(reinterpret_cast<pthread_mutex_t*>(storage)); }

}  // namespace

PlatformMutex::PlatformMutex() { pthread_mutex_init(new (storage_) pthread_mutex_t, nullptr); }
PlatformMutex::~PlatformMutex() { pthread_mutex_destroy(mutexIn(storage_)); }
void PlatformMutex::lock() { pthread_mutex_lock(mutexIn(storage_)); }
bool PlatformMutex::tryLock() { return pthread_mutex_trylock(mutexIn(storage_)) == 0; }
void PlatformMutex::unlock() { pthread_mutex_unlock(mutexIn(storage_)); }

}  // namespace quillane
