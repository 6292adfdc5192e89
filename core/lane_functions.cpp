/*
 * Gives one-sample versions of the lane templates by running each template on SingleLane, with
 * every input set to one value, and returning lane 0. Scalar callers therefore follow the
 * lanes_portable.h arithmetic exactly.
 */
#include "lane_functions.h"

#include "lanes_portable.h"

namespace quillane {

int16_t crossTrimmedSum(int16_t c, int16_t l, int16_t r, int16_t u, int16_t d) {
    using L = SingleLane;
    return crossTrimmedSum<L>(L::set1(c), L::set1(l), L::set1(r), L::set1(u), L::set1(d)).s[0];
}

int16_t thirdsScale(int16_t t, int shift) {
    using L = SingleLane;
    return thirdsScale<L>(L::set1(t), shift).s[0];
}

int16_t ninthsScale(int16_t f) {
    using L = SingleLane;
    return ninthsScale<L>(L::set1(f)).s[0];
}

}  // namespace quillane
