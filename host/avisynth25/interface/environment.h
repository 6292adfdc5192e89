#pragma once

#include "calling_convention.h"
#include "clip.h"
#include "script_value.h"
#include "video_frame.h"
#include "video_info.h"

// What the host throws for a script error. A class with one member: the
// host's catch matches it by that kind and name.
class AvisynthError {
public:
    AvisynthError(const char* _msg) : msg(_msg) {}
    const char* const msg;
};
static_assert(sizeof(AvisynthError) == sizeof(void*));

class IScriptEnvironment;
typedef AVSValue(__cdecl* ApplyFunc)(AVSValue args, void* user_data, IScriptEnvironment* env);

// The services the host offers a plugin: the host's table, slot by slot (the
// destructor is slot 0). Do not reorder, insert or remove. We call only
// ThrowError, AddFunction and MakeWritable; the rest keep the slots in place.
class IScriptEnvironment {
public:
    typedef void(__cdecl* ShutdownFunc)(void* user_data, IScriptEnvironment* env);

    virtual ~IScriptEnvironment() {}
    virtual long __stdcall GetCPUFlags() = 0;
    virtual char* __stdcall SaveString(const char* s, int length = -1) = 0;
    virtual char* __cdecl Sprintf(const char* fmt, ...) = 0;
    virtual char* __stdcall VSprintf(const char* fmt, void* args) = 0;
    // Formats as printf does (no floating-point conversions) and throws AvisynthError.
    [[noreturn]] virtual void __cdecl ThrowError(const char* fmt, ...) = 0;
    virtual void __stdcall AddFunction(const char* name, const char* params, ApplyFunc apply, void* user_data) = 0;
    virtual bool __stdcall FunctionExists(const char* name) = 0;
    virtual AVSValue __stdcall Invoke(const char* name, const AVSValue args, const char** arg_names = nullptr) = 0;
    virtual AVSValue __stdcall GetVar(const char* name) = 0;
    virtual bool __stdcall SetVar(const char* name, const AVSValue& val) = 0;
    virtual bool __stdcall SetGlobalVar(const char* name, const AVSValue& val) = 0;
    virtual void __stdcall PushContext(int level = 0) = 0;
    virtual void __stdcall PopContext() = 0;
    virtual PVideoFrame __stdcall NewVideoFrame(const VideoInfo& vi, int align = 16) = 0;
    // Replaces a frame that is not writable by a private copy; true when it copied.
    virtual bool __stdcall MakeWritable(PVideoFrame* pvf) = 0;
    virtual void __stdcall BitBlt(BYTE* dst, int dst_pitch, const BYTE* src, int src_pitch, int row_size,
                                  int height) = 0;
    virtual void __stdcall AtExit(ShutdownFunc function, void* user_data) = 0;
    virtual void __stdcall CheckVersion(int version = AVISYNTH_INTERFACE_VERSION) = 0;
    virtual PVideoFrame __stdcall Subframe(PVideoFrame src, int rel_offset, int new_pitch, int new_row_size,
                                           int new_height) = 0;
    virtual int __stdcall SetMemoryMax(int mem) = 0;
    virtual int __stdcall SetWorkingDir(const char* newdir) = 0;
    virtual void* __stdcall ManageCache(int key, void* data) = 0;
    virtual bool __stdcall PlanarChromaAlignment(int mode) = 0;
    virtual PVideoFrame __stdcall SubframePlanar(PVideoFrame src, int rel_offset, int new_pitch, int new_row_size,
                                                 int new_height, int rel_offsetU, int rel_offsetV,
                                                 int new_pitchUV) = 0;
};
