#include "platform_mutex.h"

// kernel32's critical section, declared here: the DLL is built without the
// system headers. The object is 24 bytes on 32-bit Windows and 40 on 64-bit.
extern "C" {
__declspec(dllimport) void __stdcall InitializeCriticalSection(void* section);
__declspec(dllimport) void __stdcall DeleteCriticalSection(void* section);
__declspec(dllimport) void __stdcall EnterCriticalSection(void* section);
__declspec(dllimport) void __stdcall LeaveCriticalSection(void* section);
__declspec(dllimport) int __stdcall TryEnterCriticalSection(void* section);
}

namespace quillane {

static_assert(sizeof(void*) == 4 || sizeof(void*) == 8);
static_assert(64 >= (sizeof(void*) == 4 ? 24 : 40));

PlatformMutex::PlatformMutex() { InitializeCriticalSection(storage_); }
PlatformMutex::~PlatformMutex() { DeleteCriticalSection(storage_); }
void PlatformMutex::lock() { EnterCriticalSection(storage_); }
bool PlatformMutex::tryLock() { return TryEnterCriticalSection(storage_) != 0; }
void PlatformMutex::unlock() { LeaveCriticalSection(storage_); }

}  // namespace quillane
