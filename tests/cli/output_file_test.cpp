#include <gtest/gtest.h>
#include <sys/stat.h>

#include "command_runner.h"

namespace quillane::test {
namespace {

using OutputFile = CommandTest;

// Starts the command on a pipe that the script feeds, so it is certainly
// mid-run (output opened, waiting for the second frame) when `then` runs.
// Job control keeps SIGINT deliverable to a background job.
std::string midRun(const std::string& options, const std::string& then) {
    return "mkfifo in.fifo; set -m; '" QUILLANE_BINARY "' --quiet " + options +
           " in.fifo out.y4m & pid=$!; exec 3>in.fifo; head -c $(( $(head -n 1 in.y4m | wc -c) + 6 + 768 )) in.y4m >&3; "
           "for i in $(seq 1000); do compgen -G 'out.y4m.partial-*' > /dev/null && break; sleep 0.01; done; " +
           then;
}

TEST_F(OutputFile, InterruptRemovesThePartialOutputAndEndsWithTheSignal) {
    ASSERT_EQ(run("make_sample 32x16 3 in.y4m").status, 0);  // frames of 768 bytes
    struct Case {
        const char* signal;
        int status;
    };
    for (const Case c : {Case{"INT", 130}, {"TERM", 143}, {"HUP", 129}}) {
        SCOPED_TRACE(c.signal);
        write("out.y4m", "earlier output");
        const CommandResult r = run(midRun("", std::string("compgen -G 'out.y4m.partial-*' > /dev/null || exit 99; kill -") +
                                                   c.signal + " $pid; wait $pid"));
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(names(), (std::vector<std::string>{"in.fifo", "in.y4m", "out.y4m"}));
        EXPECT_EQ(read("out.y4m"), "earlier output");
        std::filesystem::remove(path("in.fifo"));
    }
}

TEST_F(OutputFile, SignalIgnoredAtStartStaysIgnored) {
    ASSERT_EQ(run("make_sample 32x16 3 in.y4m").status, 0);
    // As under nohup: the hangup passes, and the rest of the stream completes the output.
    const CommandResult r = run("trap '' HUP; " + midRun("", "kill -HUP $pid; tail -c +$(( $(head -n 1 in.y4m | wc -c) + 775 )) in.y4m >&3; exec 3>&-; wait $pid"));
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(run("quillane --quiet in.y4m direct.y4m").status, 0);
    EXPECT_EQ(read("out.y4m"), read("direct.y4m"));
}

TEST_F(OutputFile, SymbolicLinksAreWrittenThroughAndStay) {
    ASSERT_EQ(run("make_sample 24x8 2 in.y4m && quillane --quiet in.y4m expected.y4m && mkdir -p real/deeper").status, 0);
    const std::string expected = read("expected.y4m");
    struct Case {
        const char* name;
        const char* setup;   // makes out.y4m lead to `target`
        const char* target;
    };
    const Case cases[] = {
        {"to a file", "echo old > real/file.y4m; ln -s real/file.y4m out.y4m", "real/file.y4m"},
        {"dangling", "ln -s real/deeper/new.y4m out.y4m", "real/deeper/new.y4m"},
        {"a chain, relative to each link", "echo old > real/deeper/file.y4m; ln -s deeper/file.y4m real/hop.y4m; "
                                           "ln -s real/hop.y4m out.y4m", "real/deeper/file.y4m"},
        {"absolute", "echo old > real/abs.y4m; ln -s \"$PWD/real/abs.y4m\" out.y4m", "real/abs.y4m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run(c.setup).status, 0);
        const std::string linkBefore = std::filesystem::read_symlink(path("out.y4m")).string();
        ASSERT_EQ(run("quillane --quiet in.y4m out.y4m").status, 0);
        ASSERT_TRUE(std::filesystem::is_symlink(path("out.y4m")));
        EXPECT_EQ(std::filesystem::read_symlink(path("out.y4m")).string(), linkBefore);
        EXPECT_EQ(read(c.target), expected);
        EXPECT_EQ(run("ls -R | grep -q partial").status, 1) << "a partial file was left";
        std::filesystem::remove(path("out.y4m"));
    }
}

TEST_F(OutputFile, ReplacedTargetKeepsItsPermissionsAndOtherHardLinksKeepTheOldData) {
    ASSERT_EQ(run("make_sample 24x8 2 in.y4m && echo old > target.y4m && chmod 640 target.y4m && "
                  "ln -s target.y4m out.y4m && ln target.y4m other-name.y4m").status, 0);
    ASSERT_EQ(run("quillane --quiet in.y4m out.y4m && quillane --quiet in.y4m expected.y4m").status, 0);
    EXPECT_EQ(read("target.y4m"), read("expected.y4m"));
    EXPECT_EQ(read("other-name.y4m"), "old\n");
    struct stat st {};
    ASSERT_EQ(stat(path("target.y4m").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(OutputFile, LinkLoopIsRefused) {
    ASSERT_EQ(run("make_sample 24x8 1 in.y4m && ln -s b.y4m a.y4m && ln -s a.y4m b.y4m").status, 0);
    const CommandResult r = run("quillane --quiet in.y4m a.y4m");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("'a.y4m': Too many levels of symbolic links"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace quillane::test
