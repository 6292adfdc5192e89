// Frames asked for from four threads at once with getFrameAsync, on a core
// of four threads: every frame comes back right, whatever the order.

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "host_fixture.h"

namespace quillane::vstest {
namespace {

class Parallel : public HostTest {
protected:
    // The 4 goes to HostTest as the host's thread count, so callbacks from the host can run at the
    // same time as each other and as the four requesting threads.
    Parallel() : HostTest(4) {}
};

// What the callbacks report, from the host's threads.
struct Outcome {
    std::mutex mutex;
    std::condition_variable done;
    // Frames not yet reported; read and changed only under mutex, and done is signalled when it
    // reaches zero.
    int pending = 0;
    std::vector<std::string> wrong;
};

// One per frame, handed to the host as callback user data; it only points into locals of the test,
// which must outlive every callback.
struct Request {
    Outcome* outcome;
    const vsapi::Api* api;
    const ClipShape* clip;
    const PatternSource* source;
    const std::vector<std::uint16_t>* luma;
};

// Checks and frees the frame outside the lock, then takes the lock only to record a mismatch and
// count the frame down.
void frameDone(void* userData, const vsapi::Frame* frame, int n, vsapi::Node*, const char* error) {
    const Request& request = *static_cast<const Request*>(userData);
    std::string wrong = frame == nullptr ? std::string("no frame: ") + (error ? error : "")
                                         : checkFrame(*request.api, frame, n, *request.clip, *request.source,
                                                      *request.luma);
    // The callback owns the frame it is given, so it releases it here whether or not the samples
    // matched.
    if (frame != nullptr) request.api->freeFrame(frame);
    const std::lock_guard<std::mutex> lock(request.outcome->mutex);
    if (!wrong.empty()) request.outcome->wrong.push_back("frame " + std::to_string(n) + ": " + wrong);
    // The waiter's predicate rechecks pending under the same mutex, so a notification sent before
    // the test starts waiting is not lost.
    if (--request.outcome->pending == 0) request.outcome->done.notify_all();
}

// 8-bit luma and 10-bit luma, whose frames share the pool's deep scratch.
TEST_F(Parallel, FourThreadsAskingAtOnceGetEveryFrameRight) {
    constexpr int kFrames = 48, kThreads = 4;
    const Settings settings{.strength = 16, .type = 2};
    for (const int bits : {8, 10}) {
        SCOPED_TRACE(std::to_string(bits) + " bits");
        const ClipShape clip = shape(vsapi::kYuv, 1, 1, 320, 240, kFrames, bits);
        PatternSource source(api(), core(), clip);
        std::string error;
        vsapi::Node* node = session().quillane(source.node(), argumentsOf(settings), error);
        ASSERT_NE(node, nullptr) << error;

        std::vector<std::vector<std::uint16_t>> luma;
        // All expected planes are built before any request, so callbacks only read them.
        for (int n = 0; n < kFrames; ++n) luma.push_back(expectedSamples(n, clip.width, clip.height, bits, settings));
        Outcome outcome;
        outcome.pending = kFrames;
        std::vector<Request> requests;
        // Every Request is in place before a thread starts: a later push_back could reallocate and
        // leave the host holding dangling &requests[n].
        for (int n = 0; n < kFrames; ++n) requests.push_back({&outcome, &api(), &clip, &source, &luma[n]});
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                // Thread t asks for t, t+4, t+8 and so on; thread 1 asks for 1, 5, ..., 45, so all
                // 48 frames are asked for once, twelve per thread.
                for (int n = t; n < kFrames; n += kThreads) api().getFrameAsync(n, node, &frameDone, &requests[n]);
            });
        // Joining only means every request was issued; frames may still be in flight, hence the
        // wait below.
        for (std::thread& thread : threads) thread.join();
        {
            std::unique_lock<std::mutex> lock(outcome.mutex);
            ASSERT_TRUE(outcome.done.wait_for(lock, std::chrono::seconds(60), [&] { return outcome.pending == 0; }))
                << outcome.pending << " frames never came";
        }
        // Googletest evaluates the streamed message only on failure, so front() is reached only
        // when wrong is not empty.
        EXPECT_TRUE(outcome.wrong.empty()) << outcome.wrong.size() << " frames wrong, first " << outcome.wrong.front();
        std::printf("%d frames of YUV420P%d from %d threads with getFrameAsync: %zu wrong\n", kFrames, bits, kThreads,
                    outcome.wrong.size());
        // The node is freed each pass; the source frees its own node when it goes out of scope.
        api().freeNode(node);
    }
}

}  // namespace
}  // namespace quillane::vstest
