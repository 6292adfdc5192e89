// Frames through the filter as a host serves them, checked against the Linux
// build's output and against everything a host relies on.

#include "cases.h"
#include "host_session.h"
#include "plugin_memory.h"
#include "system.h"

namespace standin {
namespace {

// The case's frames through the filter, each served in each sharing state.
void checkFrames(HostSession& host, SourceClip& source, ClipObject* filter, const VectorCase& c, Checks& checks) {
    // rowSize is twice the width, since YUY2 stores two bytes per pixel. For example, frameWidth 8
    // gives a 16-byte row.
    const FrameShape shape = shapeOf(c);
    constexpr Sharing kStates[] = {Sharing::Exclusive, Sharing::HeldByFrame, Sharing::LockedBuffer};
    // Each frame is pulled three times, once per sharing state, so 3 frames make 9 calls to the
    // filter.
    for (int k = 0; k < c.frameCount; ++k)
        for (const Sharing sharing : kStates) {
            // The next frame the filter pulls from the source is held in this state.
            source.serve(sharing);
            // Taken just before the call, so the difference counts only the copies MakeWritable
            // made during it.
            const int copiesBefore = host.env.copiesMade();
            Frame* result = clipFrame(filter, k, host.env);
            Frame* served = source.lastServed();
            const bool shared = sharing != Sharing::Exclusive;
            const char* state = sharingName(sharing);
            checks.check(result != nullptr && rowsEqual(*result, c.frames[k].expected, shape),
                         "frame %d served %s: the bytes the Linux build's processFrame makes", c.frames[k].n, state);
            checks.check(result != nullptr && host.frames.guardsIntact(*result),
                         "frame %d served %s: nothing written outside the rows", c.frames[k].n, state);
            // Every buffer FrameFactory::make hands out, copies included, starts at sequence 0.
            // Only the plugin moving the sequence while writing makes this nonzero.
            checks.check(result != nullptr && result->vfb->sequenceNumber != 0,
                         "frame %d served %s: the sequence number moved on the buffer written", c.frames[k].n, state);
            if (shared) {
                // A shared frame must be replaced by exactly one copy, and the filter must return
                // that copy rather than the served frame.
                checks.check(host.env.copiesMade() == copiesBefore + 1 && result != served,
                             "frame %d served %s: made writable by a copy", c.frames[k].n, state);
                // The served frame must keep its input bytes, an unmoved sequence number and
                // intact guards, since its other holder still sees it.
                checks.check(rowsEqual(*served, c.frames[k].input, shape) && served->vfb->sequenceNumber == 0 &&
                                 host.frames.guardsIntact(*served),
                             "frame %d served %s: the shared frame left untouched", c.frames[k].n, state);
            } else {
                // An exclusive frame must come back as the same frame, with no copy made.
                checks.check(result == served && host.env.copiesMade() == copiesBefore,
                             "frame %d served %s: cleaned in place, no copy", c.frames[k].n, state);
            }
            // Drops the returned frame's reference, so the count after the loop sees only what the
            // source keeps.
            if (result != nullptr) release(result);
        }
    // framesInUse counts every frame with a nonzero count, so any frame reference the filter still
    // holds shows as more frames in use than the source holds.
    checks.check(host.frames.framesInUse() == source.framesKept(), "no frame reference kept: %d in use, the source holds %d",
                 host.frames.framesInUse(), source.framesKept());
}

// Runs fn with the stack pointer moved down by 4 * shift bytes, so that a
// 32-bit plugin meets every alignment a host may call it with (such a host
// keeps only 4).
__attribute__((noinline)) void runShifted(int shift, void (*fn)(void*), void* context) {
#if defined(_M_IX86)
    // shift 0 to 3 moves the stack down by 0, 4, 8 or 12 bytes.
    unsigned bytes = 4u * static_cast<unsigned>(shift);
    void* saved;
    int eax, edx;
    // The old stack pointer is saved in esi, which the called function must preserve. Restoring
    // from esi discards both the pushed argument and the shift in one step. The xmm registers are
    // listed as clobbered because the called code may change them.
    __asm__ volatile(
        "movl %%esp, %%esi\n\t"
        "subl %%ecx, %%esp\n\t"
        "pushl %%ebx\n\t"
        "calll *%%edi\n\t"
        "movl %%esi, %%esp\n\t"
        : "=&S"(saved), "+c"(bytes), "=a"(eax), "=d"(edx)
        : "D"(fn), "b"(context)
        : "memory", "cc", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7");
#else
    (void)shift;
    // Other targets call fn directly; runFrameCase uses only shift 0 there.
    fn(context);
#endif
}

// On 32-bit this is 0, 4, 8 or 12, depending on how runShifted moved the stack.
uintptr_t stackResidue() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) % 16; }

// Carries checkFrames' arguments through the single pointer runShifted passes.
struct FramesRun {
    HostSession* host;
    SourceClip* source;
    ClipObject* filter;
    const VectorCase* c;
    Checks* checks;
    unsigned residues;  // bit per stack alignment seen, mod 16 / 4
};

void framesUnshifted(void* context) {
    auto& run = *static_cast<FramesRun*>(context);
    // For example, a frame address ending in 8 sets bit 8 / 4 = 2, which is 0x4.
    run.residues |= 1u << (stackResidue() / 4);
    checkFrames(*run.host, *run.source, run.filter, *run.c, *run.checks);
}

}  // namespace

// Runs one case: loads the plugin, applies Quillane to a source, checks every frame at each stack
// alignment, then checks that deleting the filter releases its input and frees its memory.
void runFrameCase(const char* pluginPath, const VectorCase& c, Checks& checks) {
    HostSession host(pluginPath, checks);
    if (!host.ready()) return;
    SourceClip* source = host.source(yuy2Info(c.clipWidth, c.clipHeight), shapeOf(c), c.inputs, c.frameCount);
    // Counted after host.source took the host's own reference, so the checks below see only the
    // filter's references.
    const int before = source->references();
    // Snapshot of the plugin's allocations, compared once the filter is gone.
    const PluginMemory memoryBefore = pluginMemory();
    {
        // filter lives only in this block: leaving the block destroys the Value and releases the
        // clip, which the checks after the block rely on.
        Value filter = host.plugin.apply(source->object(), c.arguments, c.argumentCount);
        ClipObject* clip = filter.asClip();
        // With no clip the case ends here, skipping the remaining checks and the release of the
        // source.
        if (!checks.check(clip != nullptr, "Quillane returns a clip")) return;
        checks.check(source->references() == before + 1, "the filter holds its input once: %d references, %d before",
                     source->references(), before);
        FramesRun run{&host, source, clip, &c, &checks, 0};
        // On 32-bit there are four shifts, each running every frame in every sharing state, so
        // residues should reach 0xF with one bit per alignment.
        const int shifts = sizeof(void*) == 4 ? 4 : 1;
        for (int shift = 0; shift < shifts; ++shift) runShifted(shift, &framesUnshifted, &run);
        if (sizeof(void*) == 4)
            checks.check(run.residues == 0xF, "called with the stack at every 4-byte alignment (seen: %x)", run.residues);
    }
    checks.check(source->references() == before, "deleting the filter releases its input: %d references, %d before",
                 source->references(), before);
    const PluginMemory after = pluginMemory();
    // Only blocks and bytes must return to their earlier values; the peak is reported for
    // reference.
    checks.check(after.blocks == memoryBefore.blocks && after.bytes == memoryBefore.bytes,
                 "deleting the filter frees its memory: %d blocks of %u bytes left, %u bytes at the peak",
                 after.blocks - memoryBefore.blocks, static_cast<unsigned>(after.bytes - memoryBefore.bytes),
                 static_cast<unsigned>(after.peakBytes));
    // Drops the reference host.source took for the case.
    release(source->object());
}

}  // namespace standin
