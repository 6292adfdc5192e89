// A plugin with one deliberate fault, built once per fault, to show that the
// stand-in host notices it. Each registers Quillane and inverts the luma.
//   CONTROL_FAULT 1: writes shared frames without making them writable
//   CONTROL_FAULT 2: writes without the sequence bump a cache relies on
//   CONTROL_FAULT 3: registers through the wrong slot of the environment

#include "host_interface.h"

namespace {

class Inverter : public GenericVideoFilter {
public:
    explicit Inverter(const PClip& child) : GenericVideoFilter(child) {}

    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* object) noexcept;

    PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) override {
        PVideoFrame frame = child->GetFrame(n, env);
#if CONTROL_FAULT == 1
        BYTE* data = frame->IsWritable() ? frame->GetWritePtr() : const_cast<BYTE*>(frame->GetReadPtr());
#elif CONTROL_FAULT == 2
        env->MakeWritable(&frame);
        BYTE* data = frame->vfb->data + frame->offset;
#else
        env->MakeWritable(&frame);
        BYTE* data = frame->GetWritePtr();
#endif
        for (int y = 0; y < vi.height; ++y)
            for (int x = 0; x < vi.width; ++x) data[y * frame->GetPitch() + 2 * x] ^= 0xFF;
        return frame;
    }
};

extern "C" void* malloc(size_t bytes);
extern "C" void free(void* memory);
void* Inverter::operator new(size_t bytes) noexcept { return malloc(bytes); }
void Inverter::operator delete(void* object) noexcept { free(object); }

AVSValue __cdecl apply(AVSValue args, void*, IScriptEnvironment*) { return new Inverter(args[0].AsClip()); }

}  // namespace

extern "C" __declspec(dllexport) const char* __stdcall AvisynthPluginInit2(IScriptEnvironment* env) {
#if CONTROL_FAULT == 3
    using AddFunction = void(__stdcall*)(IScriptEnvironment*, const char*, const char*, ApplyFunc, void*);
    const auto* table = *reinterpret_cast<void* const* const*>(env);
    reinterpret_cast<AddFunction>(table[7])(env, "Quillane", "c[strength]i[threshold]f[type]i[debug]i", &apply,
                                            nullptr);
#else
    env->AddFunction("Quillane", "c[strength]i[threshold]f[type]i[debug]i", &apply, nullptr);
#endif
    return "control";
}
