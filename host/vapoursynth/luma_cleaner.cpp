/*
 * Implements the VapourSynth filter instance. It owns the input node, registers as a parallel
 * filter whose frame n reads only input frame n, and cleans each frame's luma into a new plane
 * while the chroma planes and properties come from the input. The host calls getFrame twice per
 * frame, first to request the input, then to clean it, and ends the instance through free.
 */
#include "luma_cleaner.h"

#include "clip_format.h"
#include "process_frame.h"
#include "zeroed_memory.h"

namespace quillane {

LumaCleaner::LumaCleaner(vsapi::Node* input, const vsapi::VideoInfo& info, const FilterSettings& settings,
                         const vsapi::Api& api)
    : input_(input),
      info_(info),
      layout_(lumaLayoutOf(info.format)),
      bitDepth_(static_cast<uint32_t>(info.format.bitsPerSample)),
      settings_(settings), rowFunctions_(rowFunctionsFor(bestIsa())), api_(api) {}

// Releases the input reference taken over in the constructor.
LumaCleaner::~LumaCleaner() { api_.freeNode(input_); }

void* LumaCleaner::operator new(size_t bytes) noexcept { return allocateZeroed(bytes); }

void LumaCleaner::operator delete(void* object) noexcept { releaseZeroed(object); }

vsapi::Node* LumaCleaner::makeNode(vsapi::Core* core) {
    // Each output frame reads only the input frame of the same number.
    const vsapi::FilterDependency dependency{input_, vsapi::kStrictSpatial};
    // this becomes the instance data every getFrame and free receives; once the node exists the
    // host ends the cleaner through free.
    return api_.createVideoFilter2("Quillane", &info_, &LumaCleaner::getFrame, &LumaCleaner::free, vsapi::kParallel,
                                   &dependency, 1, this, core);
}

const vsapi::Frame* LumaCleaner::getFrame(int n, int activationReason, void* instanceData, void**,
                                          vsapi::FrameContext* context, vsapi::Core* core, const vsapi::Api* api) {
    LumaCleaner& self = *static_cast<LumaCleaner*>(instanceData);
    if (activationReason == vsapi::kInitial) {
        // First activation only asks for the input frame; returning null means no frame yet.
        api->requestFrameFilter(n, self.input_, context);
        return nullptr;
    }
    // Any other reason, such as kError, ends without a frame.
    if (activationReason != vsapi::kAllFramesReady) return nullptr;
    const vsapi::Frame* source = api->getFrameFilter(n, self.input_, context);
    vsapi::Frame* frame = self.cleaned(source, core);
    // The source is freed whether or not a frame was made.
    api->freeFrame(source);
    if (frame == nullptr) api->setFilterError("QUILLANE:the host gave no frame to write to.", context);
    return frame;
}

vsapi::Frame* LumaCleaner::cleaned(const vsapi::Frame* source, vsapi::Core* core) {
    // Planes 1 and 2 are shared with the input (a GRAY frame has none to share).
    const vsapi::Frame* planeSources[3] = {nullptr, source, source};
    const int sourcePlanes[3] = {0, 1, 2};
    // Plane 0 has no source, so it is new memory for the cleaned luma; the last source argument
    // gives the frame its properties.
    vsapi::Frame* frame = api_.newVideoFrame2(api_.getVideoFrameFormat(source), info_.width, info_.height,
                                              planeSources, sourcePlanes, source, core);
    if (frame == nullptr) return nullptr;

    const uint8_t* from = api_.getReadPtr(source, 0);
    const ptrdiff_t fromStride = api_.getStride(source, 0);
    uint8_t* to = api_.getWritePtr(frame, 0);
    const ptrdiff_t toStride = api_.getStride(frame, 0);
    const uint32_t width = static_cast<uint32_t>(info_.width), height = static_cast<uint32_t>(info_.height);
    // When the strides agree, the view reads the input plane through from and writes the new one,
    // with no copy.
    FrameView view{to, static_cast<int32_t>(toStride), width, height, layout_, from};
    view.bitDepth = bitDepth_;
    if (fromStride != toStride) {
        // The core reads at the pitch it writes: bring the luma over first.
        const size_t rowBytes = size_t{width} * static_cast<size_t>(info_.format.bytesPerSample);
        // For a 1920-wide 16-bit clip each copy moves 3840 bytes; row padding is not copied.
        for (uint32_t y = 0; y < height; ++y) __builtin_memcpy(to + y * toStride, from + y * fromStride, rowBytes);
        // With the luma copied over, a null readPtr leaves the view working on the new plane
        // alone.
        view.readPtr = nullptr;
    }
    // The host may clean several frames of this node at once (kParallel), so each call holds its
    // own set.
    const ScratchPool::Lease lease = scratch_.acquire();
    processFrame(view, settings_, rowFunctions_, lease.scratch());
    return frame;
}

void LumaCleaner::free(void* instanceData, vsapi::Core*, const vsapi::Api*) {
    // The destructor frees the input node, then the class's operator delete releases the zeroed
    // memory.
    delete static_cast<LumaCleaner*>(instanceData);
}

}  // namespace quillane
