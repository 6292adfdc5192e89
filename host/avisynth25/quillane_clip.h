#pragma once

#include "filter_settings.h"
#include "fixed_width.h"
#include "host_interface.h"
#include "instruction_sets.h"
#include "scratch_pool.h"

namespace quillane {

// The clip a script's Quillane call returns: its input with the luma of every
// frame cleaned in place.
class Quillane : public GenericVideoFilter {
public:
    // Raises a script error through env when the clip's size is not taken on
    // or its scratch cannot be made, the processor lacks SSE2/SSE3/SSE4.1 or
    // a parameter is out of range.
    Quillane(const PClip& _child, int strength, float threshold, int type, int debug, IScriptEnvironment* env);

    PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) override;

    // Null when memory is short, so that creation can raise a script error
    // instead of an exception the host does not know.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* object) noexcept;

private:
    // Declared after the base so that the scratch goes before the input clip is released.
    uint32_t height;
    uint32_t width;
    FilterSettings settings;
    const RowFunctions& rowFunctions;
    ScratchPool scratch;
};

}  // namespace quillane
