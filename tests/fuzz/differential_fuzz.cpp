// Random geometry, settings and bytes through every available path: all must
// give the reference filter's bytes, changing nothing but the Y bytes of
// pixels 0..8n-1, and stay inside the frame, which ends right at a page that
// may not be touched. The same luma as a planar plane must come out the same,
// and as a plane of 16-bit samples of 9 to 16 bits the deep reference's.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "deep_reference.h"
#include "isa_choice.h"
#include "process_frame.h"
#include "reference_filter.h"

namespace {

using namespace quillane;

// A frame buffer whose last byte sits just before an inaccessible page.
class GuardedBuffer {
public:
    explicit GuardedBuffer(std::size_t size) {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        mapped_ = (size + page - 1) / page * page + page;
        base_ = static_cast<std::uint8_t*>(mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (base_ == MAP_FAILED) std::abort();
        mprotect(base_ + mapped_ - page, page, PROT_NONE);
        data_ = base_ + mapped_ - page - size;
    }
    ~GuardedBuffer() { munmap(base_, mapped_); }
    std::uint8_t* data() const { return data_; }

private:
    std::uint8_t* base_;
    std::uint8_t* data_;
    std::size_t mapped_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const std::uint32_t width = in.take(301), height = in.take(41);
    const std::size_t pitch = std::size_t{width} * 2 + in.take(48);
    FilterSettings settings;
    settings.strength = static_cast<std::int32_t>(in.take(129));
    settings.threshold4 = static_cast<std::int32_t>(in.take(513));
    settings.type = static_cast<std::int32_t>(in.take(3));
    settings.debug = static_cast<std::int32_t>(in.take(8)) - 1;
    const std::size_t bytes = pitch * height;

    std::vector<std::uint8_t> original(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        original[i] = in.restSize() ? in.rest()[i % in.restSize()] ^ static_cast<std::uint8_t>(i / 251) : 0;

    // The frame as the reference filter leaves it.
    std::vector<std::uint8_t> reference = original;
    quillane::reference::filterPackedFrame(reference.data(), static_cast<std::ptrdiff_t>(pitch), static_cast<int>(width),
                                           static_cast<int>(height), settings.strength, settings.threshold4,
                                           settings.type, settings.debug);

    RowScratch scratch;
    if (!scratch.create(width)) std::abort();
    for (Isa isa : availableIsas()) {
        GuardedBuffer frame(bytes);
        if (bytes) std::memcpy(frame.data(), original.data(), bytes);
        processFrame(FrameView{frame.data(), static_cast<std::int32_t>(pitch), width, height}, settings,
                     rowFunctionsFor(isa), scratch);
        if (bytes && std::memcmp(reference.data(), frame.data(), bytes) != 0) std::abort();
    }

    // The same luma as a plane of its own must come out as it did in the frame.
    const std::size_t planarPitch = width + pitch % 7;
    const std::size_t planarBytes = planarPitch * height;
    for (Isa isa : availableIsas()) {
        GuardedBuffer plane(planarBytes);
        for (std::size_t y = 0; y < height; ++y)
            for (std::size_t x = 0; x < planarPitch; ++x)
                plane.data()[y * planarPitch + x] = x < width ? original[y * pitch + 2 * x] : static_cast<std::uint8_t>(x);
        processFrame(FrameView{plane.data(), static_cast<std::int32_t>(planarPitch), width, height, FrameLayout::Planar},
                     settings, rowFunctionsFor(isa), scratch);
        for (std::size_t y = 0; y < height; ++y)
            for (std::size_t x = 0; x < planarPitch; ++x) {
                const std::uint8_t expected = x < width ? reference[y * pitch + 2 * x] : static_cast<std::uint8_t>(x);
                if (plane.data()[y * planarPitch + x] != expected) std::abort();
            }
    }

    // Two frame bytes a sample, held to a depth the geometry picks.
    const std::uint32_t depth = 9 + (width + height) % 8;
    const std::size_t deepPitch = std::size_t{width} * 2 + 2 * (pitch % 5);
    const std::size_t deepBytes = deepPitch * height;
    std::vector<std::uint8_t> deepOriginal(deepBytes);
    for (std::size_t i = 0; i < deepBytes; ++i)
        deepOriginal[i] = original.empty() ? 0 : original[i % original.size()] ^ static_cast<std::uint8_t>(i / 13);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) deepOriginal[y * deepPitch + 2 * x + 1] &= (1u << (depth - 8)) - 1;
    std::vector<std::uint8_t> deepReference = deepOriginal;
    quillane::deep_reference::filterPlane16(deepReference.data(), static_cast<std::ptrdiff_t>(deepPitch),
                                            static_cast<int>(width), static_cast<int>(height),
                                            {settings.strength, settings.threshold4, settings.type, settings.debug,
                                             static_cast<int>(depth)});
    RowScratch deepScratch;
    if (!deepScratch.create(width, RowScratch::kDeepSampleBytes)) std::abort();
    for (Isa isa : availableIsas()) {
        GuardedBuffer plane(deepBytes);
        if (deepBytes) std::memcpy(plane.data(), deepOriginal.data(), deepBytes);
        FrameView view{plane.data(), static_cast<std::int32_t>(deepPitch), width, height, FrameLayout::Planar16};
        view.bitDepth = depth;
        processFrame(view, settings, rowFunctionsFor(isa), deepScratch);
        if (deepBytes && std::memcmp(deepReference.data(), plane.data(), deepBytes) != 0) std::abort();
    }
    return 0;
}
