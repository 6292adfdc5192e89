// The stages run row by row as soon as the rows they read exist: row t is
// loaded at step t (from row 3 on, on most paths, at step t - 1 by the
// refinement of row t - 3), smoothed and differenced at step t + 1 (it needs
// row t + 1) and refined to the frame at step t + 2 (it needs the detail of
// row t + 1). Every row a stage reads was written moments before and is still in
// cache, and no signal keeps more than three rows. A debug view ends the
// chain of stages inside the row function that computes the stage it shows.

#include "process_frame.h"

#include "process_frame_deep.h"
#include "row_ring.h"
#include "row_pass_parts.h"

namespace quillane {
namespace {

// Settings enter the lanes as their low 16 bits.
int16_t laneValue(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }


// Pixels past the last whole block of eight are not filtered: a frame read
// from elsewhere takes their luma as it is.
void copyUnfilteredLuma(const FrameView& frame) {
    if (frame.width % 8 == 0) return;
    // Bytes a sample takes, and of them the luma's.
    const size_t step = frame.layout == FrameLayout::Planar ? 1 : 2;
    const size_t lumaBytes = frame.layout == FrameLayout::Planar16 ? 2 : 1;
    for (uint32_t y = 0; y < frame.height; ++y) {
        const uint8_t* from = sourceRow(frame, y);
        uint8_t* to = frameRow(frame, y);
        for (size_t x = frame.width / 8 * size_t{8}; x < frame.width; ++x)
            for (size_t b = 0; b < lumaBytes; ++b) to[x * step + b] = from[x * step + b];
    }
}

class RowPass {
public:
    RowPass(const FrameView& frame, const FilterSettings& settings, const RowFunctions& rowFunctions,
            RowScratch& scratch)
        : frame_(frame),
          rows_(frame.layout == FrameLayout::Planar ? rowFunctions.planar : rowFunctions.packed),
          smoothToDetail_(rows_.smoothToDetail[smoothingIndex(settings.type)][shownIndex(settings.debug)]),
          detailToFrame_(rows_.detailToFrame[shownIndex(settings.debug)]),
          loadsAhead_(detailToFrame_ != nullptr && rows_.refinementLoadsAhead),
          threshold_(laneValue(settings.threshold4)),
          strength_(laneValue(settings.strength)),
          height_(frame.height),
          samples_(frame.width / 8 * size_t{8}),
          lumaRows_(scratch.lumaRows(), scratch.strideSamples(), height_),
          smoothedRows_(scratch.smoothedRows(), scratch.strideSamples(), height_),
          detailRows_(scratch.detailRows(), scratch.strideSamples(), height_) {}

    // Rows from 3 on are loaded a step early, by the refinement of the row
    // three above, where the frame shows a stage that refines and the path
    // loads ahead.
    void run() { walkRows(*this, height_, detailToFrame_ != nullptr, loadsAhead_); }

    // The steps walkRows takes.
    // Only the luma and the detail are read one sample beyond a row's ends,
    // so only their rows get guard blocks.
    void loadLuma(int64_t y) {
        rows_.loadLuma(sourceRow(frame_, y), lumaRows_[y], samples_);
        lumaRows_.replicateEnds(y, samples_);
    }

    void smoothToDetail(int64_t y) {
        smoothToDetail_(lumaRows_[y - 1], lumaRows_[y], lumaRows_[y + 1], smoothedRows_[y], detailRows_[y],
                        frameRow(frame_, y), samples_);
        detailRows_.replicateEnds(y, samples_);
    }

    // Where the path loads ahead, also loads row y + 3, which the next step
    // smooths: its luma slot held row y, which this step's smoothing was the
    // last to read. Fetches the row loaded after that into the caches.
    void detailToFrame(int64_t y) {
        const bool loads = loadsAhead_ && y + 3 < height_;
        const LumaAhead ahead = loads ? LumaAhead{sourceRow(frame_, y + 3), lumaRows_[y + 3]} : LumaAhead{};
        const int64_t coming = y + (loads ? 4 : 3);
        detailToFrame_(detailRows_[y - 1], detailRows_[y], detailRows_[y + 1], smoothedRows_[y], frameRow(frame_, y),
                       ahead, sourceRow(frame_, coming < height_ ? coming : height_ - 1), samples_, threshold_,
                       strength_);
        if (loads) lumaRows_.replicateEnds(y + 3, samples_);
    }

private:
    const FrameView& frame_;
    const RowFunctions::FrameRows& rows_;
    const RowFunctions::SmoothToDetail smoothToDetail_;
    const RowFunctions::DetailToFrame detailToFrame_;
    const bool loadsAhead_;
    const int16_t threshold_, strength_;
    const int64_t height_;
    const size_t samples_;
    const RowRing<RowScratch::kLumaRows> lumaRows_;
    const RowRing<RowScratch::kSmoothedRows> smoothedRows_;
    const RowRing<RowScratch::kDetailRows> detailRows_;
};

}  // namespace

void processFrame(const FrameView& frame, const FilterSettings& settings, const RowFunctions& rowFunctions,
                  RowScratch& scratch) {
    if (frame.readPtr != nullptr && frame.readPtr != frame.writePtr) copyUnfilteredLuma(frame);
    // Without a data block nothing else reaches the frame.
    if (frame.width < 8) return;
    if (frame.layout != FrameLayout::Planar16) return RowPass(frame, settings, rowFunctions, scratch).run();
    // Deep rows would overrun scratch made for 16-bit samples.
    if (scratch.sampleBytes() == RowScratch::kDeepSampleBytes)
        cleanDeepFrame(frame, settings, rowFunctions.deep, scratch);
}

}  // namespace quillane
