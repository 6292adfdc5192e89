// The plugin's own promises, without a host: the processor test before the
// settings, the exact messages, and which clip sizes are taken on.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "filter_settings.h"
#include "plugin_contract.h"

namespace quillane {
namespace {

// Sets exactly the three bits that the noSse3, noSse41 and noSse2 cases below each clear one of:
// bits 0 and 19 of ecx and bit 26 of edx.
constexpr CpuIdLeaf1 kCapable{(1u << 0) | (1u << 19), 1u << 26};

TEST(PluginContract, ProcessorIsRefusedBeforeAnySetting) {
    const CpuIdLeaf1 noSse41{1u << 0, 1u << 26}, noSse3{1u << 19, 1u << 26}, noSse2{(1u << 0) | (1u << 19), 0};
    struct Case {
        CpuIdLeaf1 cpu;
        std::int32_t strength, type;
        const char* message;  // nullptr: accepted
    };
    // The order of the refusals is fixed by these cases: a missing processor feature is reported
    // even with strength 200, and strength 200 is reported before type 7.
    const Case cases[] = {
        {kCapable, 11, 0, nullptr},          {kCapable, 200, 7, kMessageStrength}, {kCapable, 11, 3, kMessageType},
        {noSse41, 200, 0, kMessageProcessor}, {noSse3, 11, 0, kMessageProcessor},  {noSse2, 11, 0, kMessageProcessor},
    };
    for (const Case& c : cases) {
        // The threshold stays at 1.0, a value that is accepted, so only the processor, strength
        // and type decide each case.
        const char* got = creationRefusal(c.cpu, c.strength, 1.0f, c.type);
        EXPECT_EQ(std::string(got ? got : "accepted"), std::string(c.message ? c.message : "accepted"))
            << "ecx " << c.cpu.ecx << " edx " << c.cpu.edx << " strength " << c.strength << " type " << c.type;
    }
}

TEST(PluginContract, ProcessorRequirementReadsTheThreeFeatureBits) {
    EXPECT_TRUE(meetsFilterRequirement(kCapable));
    EXPECT_TRUE(meetsFilterRequirement(CpuIdLeaf1{0xFFFFFFFFu, 0xFFFFFFFFu}));
    // Clearing one bit at a time from an all-ones leaf shows that only ecx bits 0 and 19 and edx
    // bit 26 are read; clearing any other bit still meets the requirement.
    for (int bit = 0; bit < 32; ++bit) {
        const bool needed = bit == 0 || bit == 19;
        EXPECT_EQ(meetsFilterRequirement(CpuIdLeaf1{0xFFFFFFFFu & ~(1u << bit), 0xFFFFFFFFu}), !needed) << "ecx " << bit;
        EXPECT_EQ(meetsFilterRequirement(CpuIdLeaf1{0xFFFFFFFFu, 0xFFFFFFFFu & ~(1u << bit)}), bit != 26) << "edx " << bit;
    }
}

TEST(PluginContract, MessagesAreExact) {
    EXPECT_STREQ(kMessageNotYuy2, "Quillane: Requires YUY2 input");
    EXPECT_STREQ(kMessageProcessor, "QUILLANE:this machine do not support SSE2/3/4.");
    EXPECT_STREQ(kMessageNoMemory, "QUILLANE:not enough memory for a %ux%u clip.");
}

TEST(PluginContract, ClipSizesAreTakenOnByArithmeticAlone) {
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    constexpr bool wide = sizeof(std::size_t) == 8;
    struct Case {
        std::uint32_t width, height;
        bool admitted;
    };
    // At the boundary: four planes of 16 * 2^k bytes a row and height + 2
    // rows, 16 bytes of alignment each, against the largest object.
    const std::uint32_t boundaryWidth = wide ? 8 * ((1u << 28) - 2) : 8 * ((1u << 10) - 2);
    // lastHeight is the tallest clip admitted at boundaryWidth, and the last case, one row taller,
    // must be refused, so the two pin the limit from both sides.
    const std::uint32_t lastHeight = wide ? (1u << 29) - 3 : (1u << 15) - 3;
    const Case cases[] = {
        {720, 480, true},
        {1920, 1080, true},
        {3840, 2160, true},
        {0, 1, true},
        {16384, 16384, wide},  // 2.15 GB of planes
        {65536, 65536, wide},
        {0x7ffffff8, 0x7fffffff, false},
        {kMax, kMax, false},
        {1, kMax, wide},  // height + 2 must not wrap in 32 bits
        {boundaryWidth, lastHeight, true},
        {boundaryWidth, lastHeight + 1, false},
    };
    // Only arithmetic is tested: admitsClipSize decides without allocating, so even the largest
    // sizes run quickly and safely on any machine.
    for (const Case& c : cases) EXPECT_EQ(admitsClipSize(c.width, c.height), c.admitted) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace quillane
