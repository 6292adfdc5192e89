// The row pass of deeper luma: the 8-bit pass's order (walkRows), without
// its loading ahead.

#include "process_frame_deep.h"

#include "row_ring.h"
#include "row_pass_parts.h"

namespace quillane {
namespace {

// Runs the deep row pass over one frame. The row functions are picked once from the settings. The
// luma, smoothed and detail rows live in rings of 32-bit samples over the scratch. walkRows calls
// the three steps below in its fixed order.
class DeepRowPass {
public:
    // The smoothing table is indexed by smoothing kind and shown stage, the refinement table by
    // shown stage alone. samples_ drops the columns past the last whole block of 8, so a width of
    // 1923 gives 1920 samples.
    DeepRowPass(const FrameView& frame, const FilterSettings& settings, const DeepRows& rows, RowScratch& scratch)
        : frame_(frame),
          rows_(rows),
          smoothToDetail_(rows.smoothToDetail[smoothingIndex(settings.type)][shownIndex(settings.debug)]),
          detailToFrame_(rows.detailToFrame[shownIndex(settings.debug)]),
          levels_(deepLevels(settings.threshold4, settings.strength, frame.bitDepth)),
          height_(frame.height),
          samples_(frame.width / 8 * size_t{8}),
          lumaRows_(scratch.lumaRows<int32_t>(), scratch.strideSamples<int32_t>(), height_),
          smoothedRows_(scratch.smoothedRows<int32_t>(), scratch.strideSamples<int32_t>(), height_),
          detailRows_(scratch.detailRows<int32_t>(), scratch.strideSamples<int32_t>(), height_) {}

    // A null refinement entry means the shown stage comes before refinement, so walkRows never
    // calls detailToFrame. Loading ahead is off, so every row is loaded here.
    void run() { walkRows(*this, height_, detailToFrame_ != nullptr, false); }

    // The steps walkRows takes.
    void loadLuma(int64_t y) {
        rows_.loadLuma(sourceRow(frame_, y), lumaRows_[y], samples_);
        // The smoothing reads one sample past either end, and those reads must see the edge value.
        lumaRows_.replicateEnds(y, samples_);
    }

    void smoothToDetail(int64_t y) {
        // Row y + 1 was loaded a step earlier. At the first and last rows the ring clamps y - 1
        // and y + 1 to the edge row.
        smoothToDetail_(lumaRows_[y - 1], lumaRows_[y], lumaRows_[y + 1], smoothedRows_[y], detailRows_[y],
                        frameRow(frame_, y), samples_, levels_);
        // The refinement reads detail rows sideways, so they need guard blocks.
        detailRows_.replicateEnds(y, samples_);
    }

    // Fetches the next row to be loaded into the caches meanwhile.
    void detailToFrame(int64_t y) {
        // Clamped to the last row: with height 10 and y 8, row 9 is fetched, not 10.
        const int64_t coming = y + 3 < height_ ? y + 3 : height_ - 1;
        detailToFrame_(detailRows_[y - 1], detailRows_[y], detailRows_[y + 1], lumaRows_[y], frameRow(frame_, y),
                       sourceRow(frame_, coming), samples_, levels_);
    }

private:
    const FrameView& frame_;
    const DeepRows& rows_;
    const DeepRows::SmoothToDetail smoothToDetail_;
    const DeepRows::DetailToFrame detailToFrame_;
    const DeepLevels levels_;
    const int64_t height_;
    const size_t samples_;
    const RowRing<RowScratch::kLumaRows, int32_t> lumaRows_;
    const RowRing<RowScratch::kSmoothedRows, int32_t> smoothedRows_;
    const RowRing<RowScratch::kDetailRows, int32_t> detailRows_;
};

}  // namespace

void cleanDeepFrame(const FrameView& frame, const FilterSettings& settings, const DeepRows& rows,
                    RowScratch& scratch) {
    DeepRowPass(frame, settings, rows, scratch).run();
}

}  // namespace quillane
