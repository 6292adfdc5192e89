/*
 * Builds a source clip inside the host whose samples are patternSample's arithmetic. The
 * constructor registers getFrame as a parallel filter with this object as instance data, so the
 * host may call getFrame from several threads at once. Each frame gets frame-number, matrix and
 * text properties. For three-plane formats, each call records where the new frame's chroma planes
 * lie, under a mutex, so that chromaOf can report them later. The destructor frees the node.
 */
#include "pattern_source.h"

namespace quillane::vstest {

vsapi::VideoFormat videoFormat(const vsapi::Api& api, vsapi::Core* core, int family, int subSamplingW,
                               int subSamplingH, int bits, int sampleType) {
    vsapi::VideoFormat format{};
    // The host takes sample type and depth before the subsampling, an order that differs from this
    // function's parameters.
    api.queryVideoFormat(&format, family, sampleType, bits, subSamplingW, subSamplingH, core);
    return format;
}

PatternSource::PatternSource(const vsapi::Api& api, vsapi::Core* core, const ClipShape& shape)
    : api_(api), shape_(shape), chroma_(static_cast<std::size_t>(shape.frames)) {
    vsapi::VideoInfo info{};
    info.format = shape.format;
    info.fpsNum = 25;
    info.fpsDen = 1;
    info.width = shape.width;
    info.height = shape.height;
    info.numFrames = shape.frames;
    // Passing this as instance data is how the static getFrame reaches shape_ and chroma_.
    // kParallel allows concurrent calls, which is why chroma_ is guarded.
    node_ = api.createVideoFilter2("QuillaneTestSource", &info, &PatternSource::getFrame, nullptr, vsapi::kParallel,
                                   nullptr, 0, this, core);
}

PatternSource::~PatternSource() {
    if (node_ != nullptr) api_.freeNode(node_);
}

std::array<const std::uint8_t*, 2> PatternSource::chromaOf(int n) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return chroma_[static_cast<std::size_t>(n)];
}

const vsapi::Frame* PatternSource::getFrame(int n, int activationReason, void* instanceData, void**,
                                            vsapi::FrameContext*, vsapi::Core* core, const vsapi::Api* api) {
    // The source asks for no upstream frames, so it makes its frame at the first activation and
    // ignores any other reason.
    if (activationReason != vsapi::kInitial) return nullptr;
    PatternSource& self = *static_cast<PatternSource*>(instanceData);
    const vsapi::VideoFormat& format = self.shape_.format;
    vsapi::Frame* frame = api->newVideoFrame(&format, self.shape_.width, self.shape_.height, nullptr, core);
    for (int plane = 0; plane < format.numPlanes; ++plane) {
        std::uint8_t* row = api->getWritePtr(frame, plane);
        const ptrdiff_t stride = api->getStride(frame, plane);
        const int width = api->getFrameWidth(frame, plane), height = api->getFrameHeight(frame, plane);
        // Stride is in bytes and width in samples, so each row is advanced by stride, not by width
        // times bytesPerSample.
        for (int y = 0; y < height; ++y, row += stride)
            for (int x = 0; x < width; ++x) {
                const std::uint16_t sample = patternSample(n, plane, x, y, format.bitsPerSample);
                if (format.bytesPerSample == 1) {
                    row[x] = static_cast<std::uint8_t>(sample);
                } else {  // little-endian
                    // Low byte first: for example, the 10-bit sample 0x2A5 is stored as 0xA5 then
                    // 0x02.
                    row[2 * x] = static_cast<std::uint8_t>(sample & 0xFF);
                    row[2 * x + 1] = static_cast<std::uint8_t>(sample >> 8);
                }
            }
    }
    vsapi::Map* properties = api->getFramePropertiesRW(frame);
    api->mapSetInt(properties, kFrameNumberKey, n, vsapi::kReplace);
    api->mapSetInt(properties, "_Matrix", 1, vsapi::kReplace);
    api->mapSetData(properties, kTextKey, kTextValue, -1, vsapi::kUtf8, vsapi::kReplace);
    if (format.numPlanes == 3) {
        const std::lock_guard<std::mutex> lock(self.mutex_);
        // The pointers are taken after the planes are written, and they record where this making
        // of frame n put its chroma.
        self.chroma_[static_cast<std::size_t>(n)] = {api->getReadPtr(frame, 1), api->getReadPtr(frame, 2)};
    }
    return frame;
}

}  // namespace quillane::vstest
