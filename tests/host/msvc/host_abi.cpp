/*
 * Reference counting for script values, clips and frames as the host's own inline code does it,
 * and names for environment slots used in failure messages. A Value holding a clip takes a
 * reference on creation, copy and assignment and drops it on destruction. The last release of a
 * clip deletes it through slot kDelete of its table.
 */
#include "host_abi.h"

namespace standin {

Value Value::clip(ClipObject* clip) {
    Value v;
    v.type = 'c';
    v.payload.clip = clip;
    // A null clip makes a clip-kind Value that holds no reference.
    if (clip) addRef(clip);
    return v;
}

Value Value::array(const Value* elements, int size) {
    Value v;
    v.type = 'a';
    // Only the pointer is stored: the elements are neither copied nor counted, so the caller keeps
    // them alive as long as the Value.
    v.arraySize = static_cast<short>(size);
    v.payload.elements = elements;
    return v;
}

Value::Value(const Value& other) : type(other.type), arraySize(other.arraySize), payload(other.payload) {
    if (type == 'c' && payload.clip) addRef(payload.clip);
}

Value& Value::operator=(const Value& other) {
    // The new clip is counted before the old one is released, so assigning a Value to itself never
    // drops the last reference and deletes the clip it still holds.
    if (other.type == 'c' && other.payload.clip) addRef(other.payload.clip);
    if (type == 'c' && payload.clip) release(payload.clip);
    type = other.type;
    arraySize = other.arraySize;
    payload = other.payload;
    return *this;
}

Value::~Value() {
    if (type == 'c' && payload.clip) release(payload.clip);
}

void addRef(ClipObject* clip) { __atomic_add_fetch(&clip->refcnt, 1, __ATOMIC_SEQ_CST); }

// The last reference deletes the clip through its table, freeing its memory (flag 1).
void release(ClipObject* clip) {
    if (__atomic_sub_fetch(&clip->refcnt, 1, __ATOMIC_SEQ_CST) == 0) slotOf<DeleteSlot>(clip, kDelete)(clip, 1);
}

void addRef(Frame* frame) { __atomic_add_fetch(&frame->refcount, 1, __ATOMIC_SEQ_CST); }

void release(Frame* frame) {
    // The frame's last reference also drops its one view of the buffer. For example, frame count 1
    // and buffer count 1 both fall to 0, which lets FrameFactory::make recycle the pair.
    if (frame->refcount == 1) __atomic_sub_fetch(&frame->vfb->refcount, 1, __ATOMIC_SEQ_CST);
    __atomic_sub_fetch(&frame->refcount, 1, __ATOMIC_SEQ_CST);
}

const char* environmentSlotName(int slot) {
    static const char* const kNames[kEnvironmentSlots] = {
        "destructor",   "GetCPUFlags",  "SaveString",   "Sprintf",     "VSprintf",      "ThrowError",
        "AddFunction",  "FunctionExists", "Invoke",     "GetVar",      "SetVar",        "SetGlobalVar",
        "PushContext",  "PopContext",   "NewVideoFrame", "MakeWritable", "BitBlt",      "AtExit",
        "CheckVersion", "Subframe",     "SetMemoryMax", "SetWorkingDir", "ManageCache", "PlanarChromaAlignment",
        "SubframePlanar"};
    // Any slot outside 0 to 24 prints as "?".
    return slot >= 0 && slot < kEnvironmentSlots ? kNames[slot] : "?";
}

}  // namespace standin
