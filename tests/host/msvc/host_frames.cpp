/*
 * Makes and recycles host frames, each in its own malloc'd block filled with a guard pattern
 * around the rows. Up to 4096 Made records each own one block together with its Frame and
 * FrameBuffer. make reuses a record whose frame and buffer are both uncounted and whose block size
 * matches, and only otherwise allocates. A spin lock guards the record list, and copyOf and
 * guardsIntact look records up by the frame's address.
 */
#include "host_frames.h"

#include "system.h"

namespace standin {
namespace {

constexpr size_t kGuard = 64;

size_t rowStart(const FrameShape& shape, int32_t y) {
    return static_cast<size_t>(y) * static_cast<size_t>(shape.pitch);
}

}  // namespace

struct FrameFactory::Made {
    Frame frame;
    FrameBuffer buffer;
    FrameShape shape;
    uint8_t* block;
    size_t blockBytes;
    size_t first;  // of the first row within the block
};

const char* sharingName(Sharing sharing) {
    switch (sharing) {
        case Sharing::Exclusive: return "exclusive";
        case Sharing::HeldByFrame: return "held by frame";
        case Sharing::LockedBuffer: return "locked buffer";
    }
    return "?";
}

FrameFactory::~FrameFactory() {
    for (int i = 0; i < count_; ++i) {
        free(made_[i]->block);
        delete made_[i];
    }
}

Frame* FrameFactory::make(const uint8_t* rows, const FrameShape& shape) {
    const size_t picture = rowStart(shape, shape.height);
    // For example, pitch 32 and height 4 give a picture of 128 bytes and a block of 64 + 16 + 128
    // + 64 = 272 bytes.
    const size_t blockBytes = kGuard + 16 + picture + kGuard;
    registry_.lock();
    Made* m = nullptr;
    for (int i = 0; i < count_ && m == nullptr; ++i)
        if (made_[i]->frame.refcount == 0 && made_[i]->buffer.refcount == 0 && made_[i]->blockBytes == blockBytes)
            m = made_[i];
    if (m == nullptr) {
        if (count_ == kCapacity) abort();
        m = new Made{};
        m->block = static_cast<uint8_t*>(malloc(blockBytes));
        if (m->block == nullptr) abort();
        m->blockBytes = blockBytes;
        made_[count_++] = m;
    }
    // The record is claimed while the lock is still held, so a concurrent make cannot choose the
    // same record.
    m->buffer.refcount = 1;  // claimed: the frame's view of it
    registry_.unlock();

    // The whole block gets the pattern first, and the rows then overwrite their part of it.
    for (size_t i = 0; i < blockBytes; ++i) m->block[i] = guardByte(i);
    const uintptr_t base = reinterpret_cast<uintptr_t>(m->block) + kGuard;
    // For example, a block at an address ending 0x08 puts base at an address ending 0x48, giving 8
    // bytes of padding to reach 16-byte alignment. A misalignment of 3 then gives first = 64 + 8 +
    // 3 = 75.
    m->first = kGuard + static_cast<size_t>((16 - base % 16) % 16) + static_cast<size_t>(shape.misalignment % 16);
    m->shape = shape;
    for (int32_t y = 0; y < shape.height; ++y)
        memcpy(m->block + m->first + rowStart(shape, y), rows + rowStart(shape, y), static_cast<size_t>(shape.rowSize));

    m->buffer.data = m->block;
    m->buffer.dataSize = static_cast<int32_t>(blockBytes);
    m->buffer.sequenceNumber = 0;
    // Refcount 0: whoever takes the frame adds the first reference.
    m->frame = Frame{0, &m->buffer, static_cast<int32_t>(m->first), shape.pitch, shape.rowSize, shape.height, 0, 0, 0};
    return &m->frame;
}

Frame* FrameFactory::copyOf(const Frame& frame) {
    const Made* source = find(frame);
    if (source == nullptr) abort();
    // Copies the frame's bytes as they are now, including anything already written into them. A
    // frame this factory did not make aborts the process.
    return make(frame.vfb->data + frame.offset, source->shape);
}

FrameFactory::Made* FrameFactory::find(const Frame& frame) const {
    const SpinGuard guard(registry_);
    for (int i = 0; i < count_; ++i)
        if (&made_[i]->frame == &frame) return made_[i];
    return nullptr;
}

bool FrameFactory::guardsIntact(const Frame& frame) const {
    const Made* m = find(frame);
    if (m == nullptr) return false;
    size_t i = 0;
    // Checks from the current position up to each row's start, then skips that row's rowSize
    // bytes. The pass with y == height checks through to the end of the block, so padding between
    // rowSize and pitch is checked as guard too.
    for (int32_t y = 0; y <= m->shape.height; ++y) {
        // Everything up to row y, then past its end.
        const size_t until = y < m->shape.height ? m->first + rowStart(m->shape, y) : m->blockBytes;
        for (; i < until; ++i)
            if (m->block[i] != guardByte(i)) return false;
        i = until + static_cast<size_t>(m->shape.rowSize);
    }
    return true;
}

int FrameFactory::framesInUse() const {
    const SpinGuard guard(registry_);
    int inUse = 0;
    for (int i = 0; i < count_; ++i)
        if (made_[i]->frame.refcount != 0) ++inUse;
    return inUse;
}

}  // namespace standin
