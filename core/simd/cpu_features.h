#pragma once

#include "fixed_width.h"

namespace quillane {

// The two registers of CPUID leaf 1 that feature detection (and the plugin's processor test) read.
struct CpuIdLeaf1 {
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

// False on processors (or builds) without CPUID.
bool readCpuIdLeaf1(CpuIdLeaf1& leaf);

// What each path needs (instruction_sets.h names the member).
struct CpuFeatures {
    bool baseline = true;  // any processor: what the portable path needs
    bool sse41 = false;  // with SSE2, SSE3 and SSSE3, which the SSE4.1 path uses too
    bool avx2 = false;   // with the OS saving YMM state
    bool avx512bw = false;  // AVX-512 F and BW with the OS saving ZMM state
};

CpuFeatures cpuFeatures();

}  // namespace quillane
