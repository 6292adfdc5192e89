#pragma once

// The system functions the stand-in host calls, from msvcrt.dll and
// kernel32.dll; there are no system headers in this build.

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

extern "C" {
void* malloc(size_t bytes);
void* calloc(size_t count, size_t size);
void free(void* memory);
void* memcpy(void* dst, const void* src, size_t bytes);
void* memset(void* dst, int value, size_t bytes);
int memcmp(const void* a, const void* b, size_t bytes);
int strcmp(const char* a, const char* b);
size_t strlen(const char* s);
int _vsnprintf(char* buffer, size_t size, const char* fmt, va_list args);
int _write(int fd, const void* data, unsigned bytes);
// File handles are kept as void*, so fopen, fread and fclose pass them around opaque.
void* fopen(const char* path, const char* mode);
size_t fread(void* data, size_t size, size_t count, void* file);
int fclose(void* file);
intptr_t _spawnv(int mode, const char* path, const char* const* argv);
[[noreturn]] void exit(int status);
[[noreturn]] void abort();
// mainCRTStartup calls this to get argc and argv before main.
int __getmainargs(int* argc, char*** argv, char*** env, int expandWildcards, void* startupInfo);

// The kernel32 functions are __stdcall and dllimport, so calls go through the import table with
// the callee clearing the stack.
__declspec(dllimport) void* __stdcall LoadLibraryA(const char* path);
__declspec(dllimport) void* __stdcall GetProcAddress(void* module, const char* name);
__declspec(dllimport) int __stdcall FreeLibrary(void* module);
__declspec(dllimport) unsigned long __stdcall GetLastError();
__declspec(dllimport) int __stdcall VirtualProtect(void* address, size_t size, unsigned long protection,
                                                   unsigned long* previous);
__declspec(dllimport) void* __stdcall CreateThread(void* security, size_t stack,
                                                   unsigned long(__stdcall* start)(void*), void* argument,
                                                   unsigned long flags, unsigned long* id);
__declspec(dllimport) unsigned long __stdcall WaitForSingleObject(void* handle, unsigned long milliseconds);
__declspec(dllimport) int __stdcall CloseHandle(void* handle);
}

namespace standin {

// The protection VirtualProtect is given to make an import slot writable.
inline constexpr unsigned long kPageReadWrite = 0x04;
// The timeout that makes WaitForSingleObject wait with no limit.
inline constexpr unsigned long kInfinite = 0xFFFFFFFFul;

// One line on standard output, written at once so that a crash loses nothing.
void say(const char* fmt, ...);

}  // namespace standin
