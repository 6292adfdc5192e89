#pragma once

#include "filter_settings.h"
#include "instruction_sets.h"
#include "scratch_pool.h"
#include "vapoursynth_api.h"

namespace quillane {

// What the host keeps for one Quillane node: its input, which it owns, and
// what cleaning a frame takes. The host asks for any number of frames at once.
class LumaCleaner {
public:
    // Takes over the reference to input.
    LumaCleaner(vsapi::Node* input, const vsapi::VideoInfo& info, const FilterSettings& settings,
                const vsapi::Api& api);
    ~LumaCleaner();
    LumaCleaner(const LumaCleaner&) = delete;
    LumaCleaner& operator=(const LumaCleaner&) = delete;

    // Null when memory is short: the plugin has no exceptions to throw.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* object) noexcept;

    // False when the scratch for the clip's width cannot be had.
    bool createScratch() {
        return scratch_.create(static_cast<uint32_t>(info_.width), scratchSampleBytes(layout_));
    }

    // The node the host makes for it; null when the host refused.
    vsapi::Node* makeNode(vsapi::Core* core);

private:
    static const vsapi::Frame* getFrame(int n, int activationReason, void* instanceData, void** frameData,
                                        vsapi::FrameContext* context, vsapi::Core* core, const vsapi::Api* api);
    static void free(void* instanceData, vsapi::Core* core, const vsapi::Api* api);

    // The input frame with its luma cleaned into a fresh plane; the chroma
    // planes and the properties are the input's own.
    vsapi::Frame* cleaned(const vsapi::Frame* source, vsapi::Core* core);

    vsapi::Node* const input_;
    const vsapi::VideoInfo info_;
    const FrameLayout layout_;
    const uint32_t bitDepth_;
    const FilterSettings settings_;
    const RowFunctions& rowFunctions_;
    const vsapi::Api& api_;
    ScratchPool scratch_;
};

}  // namespace quillane
