#pragma once

// The filter computed one pixel at a time in plain int arithmetic, written
// from the arithmetic rules alone: the oracle the core is compared with. It
// includes nothing of the core, so a fault in a lane type or a row function
// cannot hide in it too.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillane::reference {

// One signal of a frame: width x height samples. Reads outside it take the
// nearest sample, which is what the guards of the core stand for.
class Plane {
public:
    Plane() = default;
    Plane(int width, int height, int fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    int& at(int x, int y) { return samples_[index(x, y)]; }
    int at(int x, int y) const { return samples_[index(x, y)]; }
    int nearest(int x, int y) const;

    bool operator==(const Plane&) const = default;

private:
    int index(int x, int y) const { return y * width_ + x; }

    int width_ = 0, height_ = 0;
    std::vector<int> samples_;
};

// 16-bit lane rules on int values.
int sat(int x);                  // clamp to -32768..32767
int wrap(int x);                 // modulo 65536 into -32768..32767
int asr(int x, int k);           // floor(x / 2^k)
int lowByte(int x);              // x mod 256, 0..255
int signApplied(int x, int k);   // k, 0 or -k by the sign of x

int crossTrimmedSum(int c, int l, int r, int u, int d);
int thirdsScale(int t, int shift);
int ninthsScale(int f);

// One sample of a stage, from the samples it reads.
int binomialNormalised(int sum);  // the 16 bits as unsigned, divided by 16
int cored(int refined, int threshold4);
int scaled(int coredSample, int strength);
int recombined(int smoothed, int scaledSample);

// The Y byte each view encoding writes for a sample.
int asIs(int s);
int plus128(int s);
int quarterPlus128(int s);

// The stages, each over a whole plane (luma: the data columns 0..8n-1 only).
Plane smoothLuma(const Plane& luma, int type);  // 0 binomial, 1 box, any other cross
Plane computeDetail(const Plane& luma, const Plane& smoothed);
Plane refineDetail(const Plane& detail);
Plane coreDetail(const Plane& refined, int threshold4);
Plane scaleDetail(const Plane& coredPlane, int strength);
Plane recombineLuma(const Plane& smoothed, const Plane& scaledPlane);

struct Stages {
    Plane luma, smoothed, detail, refined, cored, scaled, output;
};
Stages runStages(const Plane& luma, int strength, int threshold4, int type);

// The byte each pixel's luma becomes: the output, or the view debug 1..5 selects.
Plane shownLuma(const Stages& stages, int debug);

// A packed YUY2 frame (luma in the even bytes, rows `pitch` bytes apart) as
// the filter leaves it: the luma of pixels 0..8n-1 replaced by shownLuma,
// every other byte as it was.
void filterPackedFrame(std::uint8_t* frame, std::ptrdiff_t pitch, int width, int height, int strength,
                       int threshold4, int type, int debug);

}  // namespace quillane::reference
