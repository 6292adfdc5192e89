#pragma once

#include <cstdint>
#include <iterator>
#include <random>

#include "filter_settings.h"

namespace quillane::test {

// Settings drawn half from the edges of each range (where lanes wrap or
// coring flips) and half uniformly; debug -1..6 covers every view and both
// kinds of "any other value".
inline FilterSettings randomSettings(std::mt19937& rng) {
    static const std::int32_t strengths[] = {0, 1, 8, 11, 32, 33, 64, 127, 128};
    static const std::int32_t thresholds[] = {0, 1, 3, 4, 101, 102, 511, 512};
    FilterSettings s;
    s.strength = rng() % 2 ? strengths[rng() % std::size(strengths)] : static_cast<std::int32_t>(rng() % 129);
    s.threshold4 = rng() % 2 ? thresholds[rng() % std::size(thresholds)] : static_cast<std::int32_t>(rng() % 513);
    s.type = static_cast<std::int32_t>(rng() % 3);
    s.debug = static_cast<std::int32_t>(rng() % 8) - 1;
    return s;
}

}  // namespace quillane::test
