#pragma once

// The environment the stand-in host hands the plugin: a table of all 25 slots,
// of which ThrowError, AddFunction and MakeWritable serve; a call to any other
// slot is reported and ends the case.

#include "host_abi.h"
#include "host_frames.h"

namespace standin {

struct Registration {
    char name[64];
    char params[128];
    ApplyFunction apply;
    void* userData;
};

class Environment {
public:
    explicit Environment(FrameFactory& frames);
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // The object the plugin receives.
    void* object() { return &self_; }

    int registrations() const { return registrations_; }
    const Registration& registration(int i) const { return registered_[i]; }
    int copiesMade() const { return __atomic_load_n(&copies_, __ATOMIC_SEQ_CST); }

private:
    struct Self {
        const void* const* table;
        Environment* owner;
    };
    static Environment& of(void* self) { return *static_cast<Self*>(self)->owner; }

    static void __cdecl throwError(void* self, const char* fmt, ...);
    static void __stdcall addFunction(void* self, const char* name, const char* params, ApplyFunction apply,
                                      void* userData);
    static bool __stdcall makeWritable(void* self, Frame** frame);

    Self self_;
    FrameFactory& frames_;
    Registration registered_[4] = {};
    int registrations_ = 0;
    int copies_ = 0;
    char messages_[8][256] = {};
    int nextMessage_ = 0;

    friend const void* const* environmentTable();
};

}  // namespace standin
