/*
 * Holds the CPUID reader atomically, so tests can swap it while frames load it; null swaps the
 * real reader back in.
 */
#include "cpu_id_source.h"

namespace {

quillane::CpuIdReader currentReader = &quillane::readCpuIdLeaf1;

}  // namespace

namespace quillane {

CpuIdReader cpuIdReader() { return __atomic_load_n(&currentReader, __ATOMIC_ACQUIRE); }

}  // namespace quillane

quillane::CpuIdReader QuillaneSetCpuIdReader(quillane::CpuIdReader reader) {
    return __atomic_exchange_n(&currentReader, reader ? reader : &quillane::readCpuIdLeaf1, __ATOMIC_ACQ_REL);
}
