/*
 * Checks the --preset option in two ways. Through parseOptions, each entry of cli::kPresets must
 * set type, strength and threshold in both option spellings, and settings named on the command
 * line must win in any order. Through the quillane command, a preset's cleaned clip and preview
 * sheet must equal those of its settings spelled out, and differ from the defaults. The help text
 * must list every preset.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "command_runner.h"
#include "options.h"
#include "presets.h"

namespace quillane::test {
namespace {

// Appends the two positional file names so that each test's options form a complete command line.
// A failed parse is reported with its error and yields default Options, so the comparisons after
// it still run.
cli::Options parsed(std::vector<std::string> args) {
    args.insert(args.end(), {"in.y4m", "out.y4m"});
    const cli::ParseResult result = cli::parseOptions(args);
    EXPECT_TRUE(result.options) << result.error;
    return result.options.value_or(cli::Options{});
}

TEST(Presets, EachSetsItsThreeSettings) {
    for (const cli::Preset& preset : cli::kPresets) {
        SCOPED_TRACE(preset.name);
        // Both spellings are tried: the joined "--preset=name", and the bare "--preset", which the
        // next line completes with the name as a separate argument.
        for (const std::string& form : {"--preset=" + std::string(preset.name), std::string("--preset")}) {
            std::vector<std::string> args{form};
            if (form == "--preset") args.emplace_back(preset.name);
            const cli::Options o = parsed(args);
            EXPECT_EQ(o.strength, preset.strength);
            EXPECT_EQ(o.threshold, preset.threshold);
            EXPECT_EQ(o.type, preset.type);
        }
    }
    // The documented values of one, lest the table and the guide drift apart unseen.
    const cli::Options grain = parsed({"--preset", "grain"});
    // std::tie against std::make_tuple checks type, strength and threshold in one comparison, in
    // that order.
    EXPECT_EQ(std::tie(grain.type, grain.strength, grain.threshold), std::make_tuple(0, 8, 8.0));
}

TEST(Presets, SettingsGivenByNameWinInAnyOrder) {
    struct Case {
        std::vector<std::string> args;
        std::int32_t strength;
        double threshold;
        std::int32_t type;
    };
    // The named setting comes both before and after the preset, so a later preset must not
    // overwrite an explicit value. The heavy-grain cases show its strength 8 and threshold 16.0
    // kept wherever they are not overridden.
    const Case cases[] = {
        {{"--strength", "3", "--preset", "grain"}, 3, 8.0, 0},
        {{"--preset", "grain", "--strength", "3"}, 3, 8.0, 0},
        {{"--preset", "specks", "--type=1"}, 0, 1.0, 1},
        {{"--threshold", "2.5", "--preset", "heavy-grain", "--strength", "5"}, 5, 2.5, 0},
        {{"--preset", "specks", "--preset", "heavy-grain"}, 8, 16.0, 0},  // the last preset counts
        {{"--type", "2", "--strength", "20", "--threshold", "3", "--preset", "grain"}, 20, 3.0, 2},
        {{"--strength", "11"}, 11, 1.0, 0},  // no preset: the defaults
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const cli::Options o = parsed(c.args);
        EXPECT_EQ(o.strength, c.strength);
        EXPECT_EQ(o.threshold, c.threshold);
        EXPECT_EQ(o.type, c.type);
    }
}

TEST(Presets, UnknownNameIsRefusedWithTheKnownOnes) {
    const cli::ParseResult r = cli::parseOptions({"--preset", "film", "in.y4m", "out.y4m"});
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.error, "--preset takes grain, heavy-grain or specks, not 'film'");
}

class PresetCommand : public CommandTest {};

TEST_F(PresetCommand, CleansAsItsSettingsDoAndShowsInHelpAndPreview) {
    ASSERT_EQ(run("make_sample 64x36 3 in.y4m").status, 0);
    for (const cli::Preset& preset : cli::kPresets) {
        SCOPED_TRACE(preset.name);
        const std::string name(preset.name);
        char settings[96];
        // %g prints the threshold in its shortest form, e.g. 8.0 as "8", which the command must
        // read back as the same value.
        std::snprintf(settings, sizeof settings, "--type %d --strength %d --threshold %g", preset.type, preset.strength,
                      preset.threshold);
        ASSERT_EQ(run("quillane --quiet --preset " + name + " in.y4m by-preset.y4m && quillane --quiet " + settings +
                      " in.y4m by-name.y4m && quillane --quiet in.y4m by-default.y4m").status, 0);
        // Byte-equal files show the preset changes nothing beyond its three settings; the
        // inequality shows it does differ from the defaults.
        EXPECT_EQ(read("by-preset.y4m"), read("by-name.y4m"));
        EXPECT_NE(read("by-preset.y4m"), read("by-default.y4m"));
        // cmp -s exits non-zero when the two sheets differ, so the status check covers the
        // comparison.
        ASSERT_EQ(run("quillane preview --quiet --preset " + name + " in.y4m -o a.png && quillane preview --quiet " +
                      settings + " in.y4m -o b.png && cmp -s a.png b.png").status, 0);
    }
    ASSERT_EQ(run("quillane --help > help.txt").status, 0);
    const std::string help = read("help.txt");
    for (const cli::Preset& preset : cli::kPresets)
        EXPECT_NE(help.find("  " + std::string(preset.name) + ": type "), std::string::npos) << preset.name;
}

}  // namespace
}  // namespace quillane::test
