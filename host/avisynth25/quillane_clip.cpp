/*
 * Builds the AviSynth clip that cleans each YUY2 frame's luma in place. The constructor admits the
 * clip size, makes the scratch pool for the width, reads CPUID leaf 1 through the swappable reader
 * and asks for the first refusal; any failure raises a script error through env. GetFrame takes
 * the child's frame, makes it writable, leases one scratch set and hands processFrame a packed
 * YUY2 view.
 */
#include "quillane_clip.h"

#include "cpu_id_source.h"
#include "plugin_contract.h"
#include "process_frame.h"
#include "zeroed_memory.h"

namespace quillane {

Quillane::Quillane(const PClip& _child, int strength, float threshold, int type, int debug, IScriptEnvironment* env)
    : GenericVideoFilter(_child),
      height(static_cast<uint32_t>(vi.height)),
      width(static_cast<uint32_t>(vi.width)),
      settings(makeFilterSettings(strength, threshold, type, debug)),
      rowFunctions(rowFunctionsFor(bestIsa())) {
    // Members built so far are released by unwinding when ThrowError raises.
    if (!admitsClipSize(width, height) || !scratch.create(width)) env->ThrowError(kMessageNoMemory, width, height);
    CpuIdLeaf1 leaf;
    cpuIdReader()(leaf);
    // The processor is checked before strength, threshold and type, after the size check above.
    if (const char* refusal = creationRefusal(leaf, strength, threshold, type)) env->ThrowError(refusal);
}

void* Quillane::operator new(size_t bytes) noexcept { return allocateZeroed(bytes); }

void Quillane::operator delete(void* object) noexcept { releaseZeroed(object); }

PVideoFrame __stdcall Quillane::GetFrame(int n, IScriptEnvironment* env) {
    PVideoFrame frame = child->GetFrame(n, env);
    env->MakeWritable(&frame);
    BYTE* const data = frame ? frame->GetWritePtr() : nullptr;
    // A null frame or a null write pointer both end here, before anything is written.
    if (data == nullptr) env->ThrowError("QUILLANE:frame %d could not be made writable.", n);
    // The lease keeps its set locked until GetFrame returns, so concurrent calls never share
    // scratch.
    const ScratchPool::Lease lease = scratch.acquire();
    processFrame(FrameView{data, frame->GetPitch(), width, height, FrameLayout::PackedYuy2}, settings, rowFunctions,
                 lease.scratch());
    return frame;
}

}  // namespace quillane
