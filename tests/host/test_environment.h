/*
 * Declares a host environment for tests that records what the plugin asks of it: the functions it
 * registers, the errors it raises and the frame copies it needs. Only ThrowError, AddFunction and
 * MakeWritable do work. The other services are declared so the interface is complete, and each
 * throws when reached. copiesMade and refuseToCopy let a test count or withhold the copies
 * MakeWritable makes for shared frames.
 */
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "host_interface.h"
#include "test_frame.h"

namespace quillane::test {

// The host environment as the plugin sees it, recording what the plugin asks
// of it. The services the plugin has no business calling fail the test.
class TestEnvironment : public IScriptEnvironment {
public:
    // One AddFunction call; name and params are copied into strings, so they outlive the caller's
    // buffers, while apply and userData are kept as passed.
    struct Registration {
        std::string name;
        std::string params;
        ApplyFunc apply;
        void* userData;
    };

    // Every call throws an AvisynthError whose message text is kept by this environment.
    [[noreturn]] void __cdecl ThrowError(const char* fmt, ...) override;
    void __stdcall AddFunction(const char* name, const char* params, ApplyFunc apply, void* user_data) override;
    bool __stdcall MakeWritable(PVideoFrame* pvf) override;

    long __stdcall GetCPUFlags() override;
    char* __stdcall SaveString(const char* s, int length) override;
    char* __cdecl Sprintf(const char* fmt, ...) override;
    char* __stdcall VSprintf(const char* fmt, void* args) override;
    bool __stdcall FunctionExists(const char* name) override;
    AVSValue __stdcall Invoke(const char* name, const AVSValue args, const char** arg_names) override;
    AVSValue __stdcall GetVar(const char* name) override;
    bool __stdcall SetVar(const char* name, const AVSValue& val) override;
    bool __stdcall SetGlobalVar(const char* name, const AVSValue& val) override;
    void __stdcall PushContext(int level) override;
    void __stdcall PopContext() override;
    PVideoFrame __stdcall NewVideoFrame(const VideoInfo& vi, int align) override;
    void __stdcall BitBlt(BYTE* dst, int dst_pitch, const BYTE* src, int src_pitch, int row_size,
                          int height) override;
    void __stdcall AtExit(ShutdownFunc function, void* user_data) override;
    void __stdcall CheckVersion(int version) override;
    PVideoFrame __stdcall Subframe(PVideoFrame src, int rel_offset, int new_pitch, int new_row_size,
                                   int new_height) override;
    int __stdcall SetMemoryMax(int mem) override;
    int __stdcall SetWorkingDir(const char* newdir) override;
    void* __stdcall ManageCache(int key, void* data) override;
    bool __stdcall PlanarChromaAlignment(int mode) override;
    PVideoFrame __stdcall SubframePlanar(PVideoFrame src, int rel_offset, int new_pitch, int new_row_size,
                                         int new_height, int rel_offsetU, int rel_offsetV, int new_pitchUV) override;

    // In AddFunction call order; PluginTest takes the front entry as Quillane.
    const std::vector<Registration>& registrations() const { return registrations_; }
    int copiesMade() const { return copies_; }
    // A faulty host that leaves shared frames shared.
    void refuseToCopy() { copyShared_ = false; }

private:
    // Throws logic_error naming the service; shared by every stub.
    [[noreturn]] static void unexpected(const char* service);

    std::vector<Registration> registrations_;
    std::deque<std::string> messages_;  // AvisynthError::msg points into these
    // Owns the copies MakeWritable hands out, so they live as long as the environment.
    FrameStore copyStore_;
    int copies_ = 0;
    // While true, MakeWritable copies any non-empty frame that is not writable.
    bool copyShared_ = true;
};

}  // namespace quillane::test
