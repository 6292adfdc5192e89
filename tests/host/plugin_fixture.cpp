/*
 * Loads the module into a fresh TestEnvironment, builds source clips and runs the Quillane script
 * call. refusal turns a raised AvisynthError into its message.
 */
#include "plugin_fixture.h"

#include <stdexcept>

namespace quillane::test {

PluginTest::PluginTest() {
    PluginModule::get().init(&env);
    // Only the first registration is taken. If the module registers nothing, quillane stays null
    // and create throws logic_error.
    if (!env.registrations().empty()) quillane = &env.registrations().front();
}

Source PluginTest::makeSource(const VideoInfo& vi, FrameLayout layout, Sharing sharing) {
    return Source(new SourceClip(vi, layout, sharing));
}

AVSValue PluginTest::create(const Source& source, const Named& named) {
    if (quillane == nullptr) throw std::logic_error("Quillane is not registered");
    return callAsScript(*quillane, source.clip(), named, &env);
}

std::string PluginTest::refusal(const Source& source, const Named& named) {
    try {
        create(source, named);
    } catch (const AvisynthError& error) {
        return error.msg;
    }
    ADD_FAILURE() << "the call was accepted";
    return {};
}

}  // namespace quillane::test
