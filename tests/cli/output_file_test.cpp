/*
 * Runs quillane through the shell or through fork and exec, and checks how it writes its output.
 * It writes into a partial file beside the target and puts that file in its place, so an
 * interruption at any moment leaves either the old file or the complete new one. Signals end the
 * run with the shell's 128-plus-signal status and remove the partial file, unless the signal was
 * ignored at start. Symbolic links are followed to their target and kept, and the target keeps its
 * permissions and owner while other hard links keep the old data. --force, --no-clobber and link
 * loops decide when an existing output is replaced or refused.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

#include "command_runner.h"

namespace quillane::test {
namespace {

using OutputFile = CommandTest;

// Starts the command on a pipe that the script feeds, so it is certainly
// mid-run (output opened, waiting for the second frame) when `then` runs.
// Job control keeps SIGINT deliverable to a background job.
std::string midRun(const std::string& options, const std::string& then) {
    // The command reads a FIFO, and fd 3 holds the FIFO's write end open so the command never sees
    // end of input. head sends the header line, the 6 bytes of "FRAME\n" and 768 bytes, exactly
    // the first frame. The loop then waits up to 1000 × 0.01 s for the partial file to appear
    // before `then` runs.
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
    // Each status is 128 plus the signal's number: 130 for INT (2), 143 for TERM (15) and 129 for
    // HUP (1).
    for (const Case c : {Case{"INT", 130}, {"TERM", 143}, {"HUP", 129}}) {
        SCOPED_TRACE(c.signal);
        write("out.y4m", "earlier output");
        // Exit 99 marks a run in which the partial file never appeared, so the signal would not
        // have come mid-run.
        const CommandResult r = run(midRun("", std::string("compgen -G 'out.y4m.partial-*' > /dev/null || exit 99; kill -") +
                                                   c.signal + " $pid; wait $pid"));
        EXPECT_EQ(r.status, c.status) << r.err;
        // Only these three names remain: the partial file is gone, and out.y4m still holds what
        // was there before.
        EXPECT_EQ(names(), (std::vector<std::string>{"in.fifo", "in.y4m", "out.y4m"}));
        EXPECT_EQ(read("out.y4m"), "earlier output");
        // The FIFO is removed so that mkfifo can create it again in the next case.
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
        // The link's text is recorded so the check after the run shows that the link itself was
        // not replaced.
        const std::string linkBefore = std::filesystem::read_symlink(path("out.y4m")).string();
        ASSERT_EQ(run("quillane --quiet in.y4m out.y4m").status, 0);
        ASSERT_TRUE(std::filesystem::is_symlink(path("out.y4m")));
        EXPECT_EQ(std::filesystem::read_symlink(path("out.y4m")).string(), linkBefore);
        EXPECT_EQ(read(c.target), expected);
        // ls -R also lists the subdirectories where the targets lie. grep's status 1 means no name
        // matched.
        EXPECT_EQ(run("ls -R | grep -q partial").status, 1) << "a partial file was left";
        std::filesystem::remove(path("out.y4m"));
    }
}

TEST_F(OutputFile, ReplacedTargetKeepsItsPermissionsAndOtherHardLinksKeepTheOldData) {
    // other-name.y4m is a second hard link to the data of target.y4m.
    ASSERT_EQ(run("make_sample 24x8 2 in.y4m && echo old > target.y4m && chmod 640 target.y4m && "
                  "ln -s target.y4m out.y4m && ln target.y4m other-name.y4m").status, 0);
    ASSERT_EQ(run("quillane --quiet in.y4m out.y4m && quillane --quiet in.y4m expected.y4m").status, 0);
    EXPECT_EQ(read("target.y4m"), read("expected.y4m"));
    // The other hard link still holds "old\n", so the output is a new file put in place of
    // target.y4m, not the old data overwritten.
    EXPECT_EQ(read("other-name.y4m"), "old\n");
    struct stat st {};
    ASSERT_EQ(stat(path("target.y4m").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// As an ordinary user: root may write any file, so read-only means nothing to it.
const char* const kAsUser =
    "as_user() { if [ \"$(id -u)\" = 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups \"$@\"; "
    "else \"$@\"; fi; }; ";

TEST_F(OutputFile, ExistingOutputIsReplacedAsAskedAndKeepsItsPermissions) {
    // The directory is opened to every user so that runs under as_user can create the partial file
    // there.
    ASSERT_EQ(run("make_sample 24x8 2 in.y4m && quillane --quiet in.y4m expected.y4m && chmod 777 .").status, 0);
    const std::string cleaned = read("expected.y4m");
    struct Case {
        const char* name;
        const char* options;
        int mode;             // of the existing out.y4m; 0: there is none
        int status;
        bool replaced;
        const char* message;  // part of it, when refused
    };
    const Case cases[] = {
        {"writable", "", 0666, 0, true, nullptr},
        {"read-only", "", 0444, 1,  false, "quillane: will not replace output 'out.y4m': Permission denied (--force replaces it all the same)\n"},
        {"read-only with --force", "--force", 0444, 0, true, nullptr},
        {"no-clobber", "-n", 0666, 1, false, "quillane: output 'out.y4m' exists, and --no-clobber keeps it\n"},
        {"no-clobber wins over --force", "--force --no-clobber", 0666, 1, false, "--no-clobber keeps it"},
        {"no-clobber and no file", "--no-clobber", 0, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path("out.y4m"));
        // Mode 0 leaves no out.y4m, which tests --no-clobber when there is nothing to keep.
        if (c.mode != 0) {
            write("out.y4m", "old");
            std::filesystem::permissions(path("out.y4m"), static_cast<std::filesystem::perms>(c.mode));
        }
        const CommandResult r = run(std::string(kAsUser) + "as_user '" QUILLANE_BINARY "' --quiet " + c.options +
                                    " in.y4m out.y4m");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(read("out.y4m"), c.replaced ? cleaned : "old");
        if (c.message) {
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        }
        struct stat st {};
        ASSERT_EQ(stat(path("out.y4m").c_str(), &st), 0);
        // When a file existed, its permissions survive whether it was replaced or kept.
        if (c.mode != 0) {
            EXPECT_EQ(st.st_mode & 07777, static_cast<unsigned>(c.mode));
        }
        EXPECT_EQ(run("ls | grep -q partial").status, 1) << "a partial file was left";
    }
}

TEST_F(OutputFile, RootReplacingKeepsTheOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
    ASSERT_EQ(run("make_sample 24x8 2 in.y4m && echo old > out.y4m && chown 65534:65534 out.y4m").status, 0);
    ASSERT_EQ(run("quillane --quiet in.y4m out.y4m").status, 0);
    struct stat st {};
    ASSERT_EQ(stat(path("out.y4m").c_str(), &st), 0);
    // The replaced file keeps the owner and group given by chown, not those of the root process
    // that wrote it.
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_NE(read("out.y4m"), "old\n");
}

// Runs the command on in.y4m to out.y4m, interrupting it after `delay` (none
// when negative); the wait status.
int runInterrupted(const std::string& dir, std::chrono::microseconds delay) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Statuses 98 and 99 mark a failed chdir and a failed exec in the child. Standard error
        // goes to /dev/null so the parent's output stays clear.
        if (chdir(dir.c_str()) != 0) _exit(98);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        execl(QUILLANE_BINARY, QUILLANE_BINARY, "--quiet", "in.y4m", "out.y4m", static_cast<char*>(nullptr));
        _exit(99);
    }
    // A negative delay sends no signal and only waits for the run to end.
    if (delay.count() >= 0) {
        std::this_thread::sleep_for(delay);
        kill(pid, SIGINT);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Interrupts at random moments over the whole run, the rename included:
// every run either completes (status 0, the new file) or ends by the signal
// with the old file in place, never a replaced file and a failure.
TEST_F(OutputFile, InterruptAtAnyMomentGivesTheOldFileOrASuccess) {
    ASSERT_EQ(run("make_sample 64x32 6 in.y4m && quillane --quiet in.y4m expected.y4m").status, 0);
    const std::string cleaned = read("expected.y4m");
    const auto start = std::chrono::steady_clock::now();
    // One uninterrupted run gives the run time from which the random moments are drawn.
    ASSERT_EQ(runInterrupted(path("."), std::chrono::microseconds(-1)), 0);
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::mt19937 rng(20);
    // Moments range up to 1.5 times the run time, so some signals arrive after the run has ended,
    // and those runs complete.
    std::uniform_int_distribution<long> moment(0, runTime.count() * 3 / 2);
    int completed = 0, interrupted = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // At most 400 runs are made, and none starts after 20 seconds.
    for (int i = 0; i < 400 && std::chrono::steady_clock::now() < deadline; ++i) {
        write("out.y4m", "old");
        const int status = runInterrupted(path("."), std::chrono::microseconds(moment(rng)));
        const std::string now = read("out.y4m");
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            ++completed;
            ASSERT_EQ(now, cleaned) << "run " << i;
        } else {
            ++interrupted;
            // A run that did not succeed must have been ended by SIGINT itself, not have exited
            // with an error.
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "run " << i << ", status " << status;
            ASSERT_EQ(now, "old") << "run " << i << ": replaced, yet ended by the signal";
        }
        ASSERT_EQ(run("ls | grep -q partial").status, 1) << "run " << i << " left a partial file";
    }
    std::printf("%d runs completed, %d interrupted (run time %ld us)\n", completed, interrupted,
                static_cast<long>(runTime.count()));
    // More than 50 runs must have fit before the deadline for the test to count.
    EXPECT_GT(completed + interrupted, 50);
}

TEST_F(OutputFile, LinkLoopIsRefused) {
    ASSERT_EQ(run("make_sample 24x8 1 in.y4m && ln -s b.y4m a.y4m && ln -s a.y4m b.y4m").status, 0);
    const CommandResult r = run("quillane --quiet in.y4m a.y4m");
    // A loop of links is refused with status 1 and the system's message naming the output.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("'a.y4m': Too many levels of symbolic links"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace quillane::test
