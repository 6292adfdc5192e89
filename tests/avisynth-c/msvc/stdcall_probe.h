#pragma once

#include <stdint.h>

// Calls fn with `count` 32-bit arguments pushed as a 32-bit Windows caller
// pushes them, and says how many bytes of them the callee took off the stack
// (a __stdcall function takes all). The result is what EDX:EAX held.
extern "C" uint64_t __cdecl standinCallStdcall(const void* fn, const uint32_t* args, uint32_t count, uint32_t* popped);
