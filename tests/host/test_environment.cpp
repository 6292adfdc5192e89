/*
 * Implements the recording environment. ThrowError formats and keeps the message before throwing,
 * AddFunction stores each registration in call order, and MakeWritable swaps a shared frame for a
 * copy from its own store. Each other service throws std::logic_error naming itself, so a plugin
 * that reaches for one fails the test instead of getting a made-up result.
 */
#include "test_environment.h"

#include <cstdarg>
#include <cstdio>
#include <stdexcept>

namespace quillane::test {

void __cdecl TestEnvironment::ThrowError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list measure;
    va_copy(measure, args);
    // A null buffer makes vsnprintf only measure. It uses a copy of the arguments because a
    // va_list cannot be read twice.
    const int length = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    // A formatting error gives a negative length and leaves the message empty.
    std::string message(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // size() + 1 leaves room for the terminator vsnprintf writes: "bad %d" with 7 measures 5, and
    // 6 bytes are written.
    std::vsnprintf(message.data(), message.size() + 1, fmt, args);
    va_end(args);
    // A deque keeps earlier strings in place as later ones are added, so the pointer an earlier
    // exception carries stays valid.
    messages_.push_back(std::move(message));
    throw AvisynthError(messages_.back().c_str());
}

void __stdcall TestEnvironment::AddFunction(const char* name, const char* params, ApplyFunc apply, void* user_data) {
    registrations_.push_back({name, params, apply, user_data});
}

bool __stdcall TestEnvironment::MakeWritable(PVideoFrame* pvf) {
    // No copy when the reference is empty, the frame is already writable, or refuseToCopy was
    // called; each case returns false and leaves *pvf unchanged.
    if (!*pvf || (*pvf)->IsWritable() || !copyShared_) return false;
    *pvf = copyStore_.copyOf(**pvf);
    ++copies_;
    return true;
}

void TestEnvironment::unexpected(const char* service) {
    // Declared noreturn, which lets each stub below end without a return statement.
    throw std::logic_error(std::string("the plugin called the environment's ") + service);
}

long __stdcall TestEnvironment::GetCPUFlags() { unexpected("GetCPUFlags"); }
char* __stdcall TestEnvironment::SaveString(const char*, int) { unexpected("SaveString"); }
char* __cdecl TestEnvironment::Sprintf(const char*, ...) { unexpected("Sprintf"); }
char* __stdcall TestEnvironment::VSprintf(const char*, void*) { unexpected("VSprintf"); }
bool __stdcall TestEnvironment::FunctionExists(const char*) { unexpected("FunctionExists"); }
AVSValue __stdcall TestEnvironment::Invoke(const char*, const AVSValue, const char**) { unexpected("Invoke"); }
AVSValue __stdcall TestEnvironment::GetVar(const char*) { unexpected("GetVar"); }
bool __stdcall TestEnvironment::SetVar(const char*, const AVSValue&) { unexpected("SetVar"); }
bool __stdcall TestEnvironment::SetGlobalVar(const char*, const AVSValue&) { unexpected("SetGlobalVar"); }
void __stdcall TestEnvironment::PushContext(int) { unexpected("PushContext"); }
void __stdcall TestEnvironment::PopContext() { unexpected("PopContext"); }
PVideoFrame __stdcall TestEnvironment::NewVideoFrame(const VideoInfo&, int) { unexpected("NewVideoFrame"); }
void __stdcall TestEnvironment::BitBlt(BYTE*, int, const BYTE*, int, int, int) { unexpected("BitBlt"); }
void __stdcall TestEnvironment::AtExit(ShutdownFunc, void*) { unexpected("AtExit"); }
void __stdcall TestEnvironment::CheckVersion(int) { unexpected("CheckVersion"); }
PVideoFrame __stdcall TestEnvironment::Subframe(PVideoFrame, int, int, int, int) { unexpected("Subframe"); }
int __stdcall TestEnvironment::SetMemoryMax(int) { unexpected("SetMemoryMax"); }
int __stdcall TestEnvironment::SetWorkingDir(const char*) { unexpected("SetWorkingDir"); }
void* __stdcall TestEnvironment::ManageCache(int, void*) { unexpected("ManageCache"); }
bool __stdcall TestEnvironment::PlanarChromaAlignment(int) { unexpected("PlanarChromaAlignment"); }
PVideoFrame __stdcall TestEnvironment::SubframePlanar(PVideoFrame, int, int, int, int, int, int, int) {
    unexpected("SubframePlanar");
}

}  // namespace quillane::test
