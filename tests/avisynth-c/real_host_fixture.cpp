/*
 * Starts the one HostSession shared by every RealHost test: it is created on the first startHost,
 * kept for the whole program, and the test is skipped when no host library loads. filtered binds a
 * new pattern source to the script name source and evaluates the script over it.
 */
#include "real_host_fixture.h"

#include "pattern_source.h"

namespace quillane::test {

std::unique_ptr<HostSession> RealHost::session_;

void RealHost::startHost() {
    std::string why;
    const AvsApi* api = loadAvsApi(why);
    if (api == nullptr) GTEST_SKIP() << why;
    if (!session_) session_ = std::make_unique<HostSession>(*api);
    // A failed LoadPlugin of the module fails every test that starts the host.
    ASSERT_EQ(session_->loadError(), "") << "LoadPlugin(" << modulePath() << ")";
}

AVS_Clip* RealHost::filtered(const std::string& pixelType, int width, int height, int frames,
                             const std::string& script, std::string& error, int failFrame) {
    AVS_Clip* source = makePatternSource(*session_, pixelType, width, height, frames, error, failFrame);
    // A refused format returns null with the host's text left in error.
    if (source == nullptr) return nullptr;
    session_->setClip("source", source);
    api().releaseClip(source);
    return session_->eval(script, error);
}

}  // namespace quillane::test
