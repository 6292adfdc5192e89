/*
 * Works out at run time which x86 vector levels are usable: SSE4.1 with its predecessors, then
 * AVX2, then AVX-512BW. The wider levels need both the CPUID feature bits and the operating system
 * saving their registers, which XCR0 reports. cpuFeatures caches the result in one atomic word. On
 * targets without CPUID every feature reads false.
 */
#include "cpu_features.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define QUILLANE_HAVE_CPUID 1
#endif

namespace quillane {
namespace {

#if QUILLANE_HAVE_CPUID
// XGETBV without needing the file built for XSAVE.
uint64_t readXcr0() {
    uint32_t lo = 0, hi = 0;
    // ECX 0 selects XCR0, and the result comes back split across EDX:EAX.
    __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(lo), "=d"(hi) : "c"(0));
    return (uint64_t{hi} << 32) | lo;
}
#endif

CpuFeatures detect() {
    CpuFeatures f;
#if QUILLANE_HAVE_CPUID
    CpuIdLeaf1 leaf1;
    if (!readCpuIdLeaf1(leaf1)) return f;
    // SSE2 (EDX bit 26), SSE3 (ECX bit 0), SSSE3 (ECX bit 9), SSE4.1 (ECX bit 19).
    f.sse41 = (leaf1.edx >> 26 & 1u) && (leaf1.ecx & 1u) && (leaf1.ecx >> 9 & 1u) && (leaf1.ecx >> 19 & 1u);
    const bool osxsave = leaf1.ecx >> 27 & 1u;
    const bool avx = leaf1.ecx >> 28 & 1u;
    // XGETBV faults unless OSXSAVE is set, so a CPU without it stops at SSE4.1.
    if (!f.sse41 || !osxsave || !avx) return f;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return f;
    const uint64_t xcr0 = readXcr0();
    // Bits 1 and 2 are SSE and YMM state. 0xE6 adds the opmask and both ZMM state bits.
    const bool ymmState = (xcr0 & 0x6) == 0x6;
    const bool zmmState = (xcr0 & 0xE6) == 0xE6;
    // Leaf 7 EBX bit 5 is AVX2, bit 16 AVX-512F and bit 30 AVX-512BW.
    f.avx2 = ymmState && (ebx >> 5 & 1u);
    f.avx512bw = f.avx2 && zmmState && (ebx >> 16 & 1u) && (ebx >> 30 & 1u);
#endif
    return f;
}

}  // namespace

bool readCpuIdLeaf1(CpuIdLeaf1& leaf) {
#if QUILLANE_HAVE_CPUID
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    leaf.ecx = ecx;
    leaf.edx = edx;
    return true;
#else
    (void)leaf;
    return false;
#endif
}

CpuFeatures cpuFeatures() {
    // One word, so that racing first callers need no lock: bit 3 says detected.
    static uint32_t packed = 0;
    uint32_t bits = __atomic_load_n(&packed, __ATOMIC_ACQUIRE);
    // Bit 3 makes a detected word nonzero even with no features. Racing callers may each detect,
    // but they store equal words.
    if (bits == 0) {
        const CpuFeatures f = detect();
        bits = 8u | (f.sse41 ? 1u : 0u) | (f.avx2 ? 2u : 0u) | (f.avx512bw ? 4u : 0u);
        __atomic_store_n(&packed, bits, __ATOMIC_RELEASE);
    }
    CpuFeatures f;
    f.sse41 = (bits & 1u) != 0;
    f.avx2 = (bits & 2u) != 0;
    f.avx512bw = (bits & 4u) != 0;
    return f;
}

}  // namespace quillane
