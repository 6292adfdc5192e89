/*
 * Reads the binary test vector file laid out in test_vectors.h into a fixed array of at most 64
 * cases. Reader wraps fread so each field either reads in full or reports false, and block copies
 * picture bytes into memory never freed, so the pointers kept in each case stay valid. load checks
 * the magic and case count, reads each case with readCase, and sets count_ only once every case is
 * read, so a malformed file leaves count_ as it was.
 */
#include "test_vectors.h"

#include "system.h"

namespace standin {
namespace {

class Reader {
public:
    explicit Reader(void* file) : file_(file) {}
    bool bytes(void* out, size_t n) { return fread(out, 1, n, file_) == n; }
    bool int32(int32_t& v) { return bytes(&v, sizeof v); }
    // A block that lives as long as the process.
    const uint8_t* block(size_t n) {
        // A zero-byte request still allocates one byte, so null means only a failed allocation.
        auto* p = static_cast<uint8_t*>(malloc(n ? n : 1));
        return p != nullptr && bytes(p, n) ? p : nullptr;
    }

private:
    void* file_;
};

bool readCase(Reader& in, VectorCase& c) {
    if (!in.bytes(c.label, sizeof c.label) || !in.int32(c.clipWidth) || !in.int32(c.clipHeight) ||
        !in.int32(c.frameWidth) || !in.int32(c.frameHeight) || !in.int32(c.pitch) || !in.int32(c.misalignment) ||
        !in.int32(c.argumentCount))
        return false;
    // The last byte is forced to zero so the label ends even if the file's 64 bytes had no
    // terminator.
    c.label[sizeof c.label - 1] = '\0';
    // At most four arguments fit the array, and pitch must hold two bytes per pixel: a 40-pixel
    // frame needs pitch 80 or more.
    if (c.argumentCount < 0 || c.argumentCount > 4 || c.pitch < 2 * c.frameWidth || c.frameHeight < 0) return false;
    for (int i = 0; i < c.argumentCount; ++i) {
        Argument& a = c.arguments[i];
        if (!in.bytes(a.name, sizeof a.name) || !in.int32(a.kind) || !in.int32(a.integer) ||
            !in.bytes(&a.floating, sizeof a.floating))
            return false;
        a.name[sizeof a.name - 1] = '\0';
    }
    // One to four frames, matching the four entries of frames and inputs.
    if (!in.int32(c.frameCount) || c.frameCount < 1 || c.frameCount > 4) return false;
    // Each picture is pitch times frame height bytes, e.g. 96 * 9 = 864.
    const size_t bytes = static_cast<size_t>(c.pitch) * static_cast<size_t>(c.frameHeight);
    for (int i = 0; i < c.frameCount; ++i) {
        VectorFrame& f = c.frames[i];
        if (!in.int32(f.n)) return false;
        f.input = in.block(bytes);
        f.expected = in.block(bytes);
        if (f.input == nullptr || f.expected == nullptr) return false;
    }
    return true;
}

}  // namespace

bool TestVectors::load(const char* path) {
    void* file = fopen(path, "rb");
    if (file == nullptr) {
        say("FAIL cannot open the test vectors %s", path);
        return false;
    }
    Reader in(file);
    char magic[8];
    int32_t count = 0;
    // The count must be 1 to 64, the capacity of cases_.
    bool ok = in.bytes(magic, sizeof magic) && memcmp(magic, "QLNVEC01", 8) == 0 && in.int32(count) && count > 0 &&
              count <= kCapacity;
    for (int i = 0; ok && i < count; ++i) {
        ok = readCase(in, cases_[i]);
        // The source serves frame n from the input recorded for n.
        for (int k = 0; ok && k < cases_[i].frameCount; ++k) cases_[i].inputs[k] = cases_[i].frames[k].input;
    }
    fclose(file);
    if (!ok) {
        say("FAIL the test vectors %s are malformed", path);
        return false;
    }
    count_ = count;
    return true;
}

const VectorCase* TestVectors::find(const char* label) const {
    for (int i = 0; i < count_; ++i)
        if (strcmp(cases_[i].label, label) == 0) return &cases_[i];
    return nullptr;
}

}  // namespace standin
