/*
 * Builds the environment the plugin calls into. Its table has 25 slots: slots 5, 6 and 15 go to
 * Environment's static ThrowError, AddFunction and MakeWritable, and every other slot goes to a
 * wrongSlot instance that reports and exits. The plugin receives the Self object, whose first
 * field is the table, and each served call recovers the Environment through Self's owner pointer.
 * MakeWritable replaces a shared frame with a copy from the FrameFactory and counts the copies.
 */
#include "host_environment.h"

#include "safe_seh.h"
#include "system.h"

namespace standin {
namespace {

// The slots the plugin has no business calling: say which, and end the case.
template <int Slot>
void wrongSlot() {
    say("FAIL the plugin called environment slot %d (%s)", Slot, environmentSlotName(Slot));
    // Exit status 3 ends the child process running the case, and runAll counts a nonzero status as
    // a failed case.
    exit(3);
}

// Truncates to size - 1 characters and always terminates; a null src yields an empty string. For
// example, size 4 with "Quillane" gives "Qui". size must be at least 1.
void copyText(char* dst, size_t size, const char* src) {
    size_t i = 0;
    for (; src != nullptr && src[i] != '\0' && i + 1 < size; ++i) dst[i] = src[i];
    dst[i] = '\0';
}

}  // namespace

const void* const* environmentTable() {
    // Entry order is the slot number, so entries 5, 6 and 15 must stay at kThrowErrorSlot,
    // kAddFunctionSlot and kMakeWritableSlot.
    static const void* const kTable[kEnvironmentSlots] = {
        reinterpret_cast<const void*>(&wrongSlot<0>),
        reinterpret_cast<const void*>(&wrongSlot<1>),
        reinterpret_cast<const void*>(&wrongSlot<2>),
        reinterpret_cast<const void*>(&wrongSlot<3>),
        reinterpret_cast<const void*>(&wrongSlot<4>),
        reinterpret_cast<const void*>(&Environment::throwError),
        reinterpret_cast<const void*>(&Environment::addFunction),
        reinterpret_cast<const void*>(&wrongSlot<7>),
        reinterpret_cast<const void*>(&wrongSlot<8>),
        reinterpret_cast<const void*>(&wrongSlot<9>),
        reinterpret_cast<const void*>(&wrongSlot<10>),
        reinterpret_cast<const void*>(&wrongSlot<11>),
        reinterpret_cast<const void*>(&wrongSlot<12>),
        reinterpret_cast<const void*>(&wrongSlot<13>),
        reinterpret_cast<const void*>(&wrongSlot<14>),
        reinterpret_cast<const void*>(&Environment::makeWritable),
        reinterpret_cast<const void*>(&wrongSlot<16>),
        reinterpret_cast<const void*>(&wrongSlot<17>),
        reinterpret_cast<const void*>(&wrongSlot<18>),
        reinterpret_cast<const void*>(&wrongSlot<19>),
        reinterpret_cast<const void*>(&wrongSlot<20>),
        reinterpret_cast<const void*>(&wrongSlot<21>),
        reinterpret_cast<const void*>(&wrongSlot<22>),
        reinterpret_cast<const void*>(&wrongSlot<23>),
        reinterpret_cast<const void*>(&wrongSlot<24>),
    };
    return kTable;
}

// self_ starts with the table pointer, so a plugin that reads its table from the object's first
// word lands in kTable.
Environment::Environment(FrameFactory& frames) : self_{environmentTable(), this}, frames_(frames) {}

// Formats as the host does and throws its error; the message lives as long as the environment.
void __cdecl Environment::throwError(void* self, const char* fmt, ...) {
    checkExceptionHandlers();
    Environment& env = of(self);
    // The buffers are used round-robin, so a message stays intact until eight more errors have
    // been thrown.
    char* message = env.messages_[env.nextMessage_++ % 8];
    va_list args;
    va_start(args, fmt);
    const int length = _vsnprintf(message, sizeof env.messages_[0] - 1, fmt, args);
    va_end(args);
    // _vsnprintf returns a negative value when the message is cut off. In that case the terminator
    // goes at index 255, the last byte.
    message[length < 0 ? sizeof env.messages_[0] - 1 : static_cast<size_t>(length)] = '\0';
    throw AvisynthError{message};
}

void __stdcall Environment::addFunction(void* self, const char* name, const char* params, ApplyFunction apply,
                                        void* userData) {
    Environment& env = of(self);
    // Registrations past the fourth are dropped silently; HostSession::ready then fails, since it
    // requires exactly one.
    if (env.registrations_ == 4) return;
    Registration& r = env.registered_[env.registrations_++];
    copyText(r.name, sizeof r.name, name);
    copyText(r.params, sizeof r.params, params);
    r.apply = apply;
    r.userData = userData;
}

// A frame nobody else holds stays; any other is replaced by a copy the caller alone holds.
bool __stdcall Environment::makeWritable(void* self, Frame** frame) {
    Environment& env = of(self);
    Frame* current = *frame;
    // false means the frame was left as it was: both the frame and its buffer are held only by the
    // caller.
    if (current->refcount == 1 && current->vfb->refcount == 1) return false;
    Frame* copy = env.frames_.copyOf(*current);
    // make returns a frame that nobody counts yet; this reference is the caller's only one.
    addRef(copy);
    *frame = copy;
    // Drops the caller's reference to the shared frame, leaving only the other holder's.
    release(current);
    // Atomic so that copiesMade reads a whole count.
    __atomic_add_fetch(&env.copies_, 1, __ATOMIC_SEQ_CST);
    return true;
}

}  // namespace standin
