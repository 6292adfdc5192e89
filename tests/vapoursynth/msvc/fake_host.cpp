/*
 * Provides the host side through a function table: every slot starts as a trap that reports its
 * slot number and exits, and only the entries the plugin may use are then overwritten with local
 * functions. Nodes and frames are plain heap objects carrying a reference count. newVideoFrame2
 * either shares a source frame's plane, counting a reference on that frame, or allocates a fresh
 * plane filled with 0xA5, and freeFrame gives shared planes back through their owner. Maps are
 * fixed arrays of tagged entries looked up by key. A single HostLog and Registration record what
 * the plugin did, and serveFrame sets the one frame getFrameFilter hands out.
 */
#include "fake_host.h"

#include "pattern_bytes.h"

namespace standin {
namespace {

using namespace vsapi;

HostLog theLog;
Registration theRegistration;

// Linear search by key text. The first match wins, so a key added twice is read from its first
// entry.
const Map::Entry* find(const Map* map, const char* key) {
    for (int i = 0; i < map->count; ++i)
        if (strcmp(map->entries[i].key, key) == 0) return &map->entries[i];
    return nullptr;
}

// Appends at count and zeroes the entry, leaving kind 0; the caller then sets kind and value.
Map::Entry& add(Map& map, const char* key) {
    Map::Entry& entry = map.entries[map.count++];
    entry = Map::Entry{key, 0, nullptr, 0, 0.0};
    return entry;
}

// Copies at most size - 1 characters and terminates the copy; a null source gives an empty text.
void copyText(char* to, size_t size, const char* from) {
    size_t i = 0;
    for (; from != nullptr && from[i] != '\0' && i + 1 < size; ++i) to[i] = from[i];
    to[i] = '\0';
}

// Keeps only the first dependency's source and request pattern, plus the count, which is what main
// checks.
Node* createVideoFilter2(const char*, const VideoInfo* info, FilterGetFrame getFrame, FilterFree free, int mode,
                         const FilterDependency* dependencies, int count, void* instance, Core*) {
    Node* node = new Node;
    node->info = *info;
    node->getFrame = getFrame;
    node->free = free;
    node->instance = instance;
    node->mode = mode;
    node->dependencies = count;
    if (count > 0) {
        node->dependency = dependencies[0].source;
        node->requestPattern = dependencies[0].requestPattern;
    }
    return node;
}

// Only decrements the count; nodes are not deleted here. This lets main see whether the plugin
// gave back every reference it took: the count should end at 1.
void freeNode(Node* node) { --node->references; }
const VideoInfo* getVideoInfo(Node* node) { return &node->info; }

// When the count reaches zero, each shared plane releases its owner frame (which may free that
// frame in turn), and each plane the frame owns is freed.
void freeFrame(const Frame* frame) {
    if (--frame->references > 0) return;
    for (int p = 0; p < frame->format.numPlanes; ++p)
        if (frame->planeOwners[p] != nullptr)
            freeFrame(frame->planeOwners[p]);
        else
            free(frame->planes[p]);
    delete frame;
}

// Records propertySource without adding a reference to it.
Frame* newVideoFrame2(const VideoFormat* format, int width, int height, const Frame** sources, const int* planes,
                      const Frame* propertySource, Core*) {
    Frame* frame = new Frame;
    frame->format = *format;
    frame->width = width;
    frame->height = height;
    frame->propertySource = propertySource;
    for (int p = 0; p < format->numPlanes; ++p) {
        if (sources[p] != nullptr) {
            frame->planes[p] = sources[p]->planes[planes[p]];
            frame->strides[p] = sources[p]->strides[planes[p]];
            frame->planeOwners[p] = sources[p];
            ++sources[p]->references;
        } else {
            // Chroma rows are height shifted by subSamplingH; for example, height 23 at 4:2:0
            // gives 11 rows.
            const int rows = p == 0 ? height : height >> format->subSamplingH;
            // The stride comes from the log, not from the width, so main can make the plugin write
            // rows of 96 or 160 bytes.
            frame->strides[p] = theLog.nextFreshStride;
            // Filled with a marker, so that a plane left unwritten shows.
            frame->planes[p] = static_cast<uint8_t*>(malloc(static_cast<size_t>(frame->strides[p]) * rows));
            memset(frame->planes[p], 0xA5, static_cast<size_t>(frame->strides[p]) * rows);
        }
    }
    return frame;
}

ptrdiff_t getStride(const Frame* frame, int plane) { return frame->strides[plane]; }
const uint8_t* getReadPtr(const Frame* frame, int plane) { return frame->planes[plane]; }
// A shared plane gives a null write pointer.
uint8_t* getWritePtr(Frame* frame, int plane) { return frame->planeOwners[plane] ? nullptr : frame->planes[plane]; }
const VideoFormat* getVideoFrameFormat(const Frame* frame) { return &frame->format; }

// The test sets the frame a node's dependency serves.
const Frame* servedFrame = nullptr;

// Serves only the frame number requested last; any other n, or no served frame, gives null. Each
// frame handed out carries a reference the plugin must free.
const Frame* getFrameFilter(int n, Node*, FrameContext*) {
    if (n != theLog.requestedFrame || servedFrame == nullptr) return nullptr;
    ++servedFrame->references;
    ++theLog.framesHandedOut;
    return servedFrame;
}

void requestFrameFilter(int n, Node*, FrameContext*) { theLog.requestedFrame = n; }

void setFilterError(const char* message, FrameContext*) {
    ++theLog.filterErrors;
    copyText(theLog.lastFilterError, sizeof theLog.lastFilterError, message);
}

void mapSetError(Map* map, const char* message) { copyText(map->error, sizeof map->error, message); }
const char* mapGetError(const Map* map) { return map->error[0] != '\0' ? map->error : nullptr; }

// The error flag is set when the key is missing or holds something other than an int. The value is
// clamped to 32 bits, so 5000000000 reads as INT32_MAX.
int mapGetIntSaturated(const Map* map, const char* key, int, int* error) {
    const Map::Entry* entry = find(map, key);
    if (error != nullptr) *error = entry == nullptr || entry->kind != 'i';
    if (entry == nullptr) return 0;
    return entry->integer > INT32_MAX ? INT32_MAX : entry->integer < INT32_MIN ? INT32_MIN : static_cast<int>(entry->integer);
}

double mapGetFloat(const Map* map, const char* key, int, int* error) {
    const Map::Entry* entry = find(map, key);
    // An entry of another kind sets the error flag but still returns its floating field, which add
    // left at 0.0.
    if (error != nullptr) *error = entry == nullptr || entry->kind != 'f';
    return entry != nullptr ? entry->floating : 0.0;
}

Node* mapGetNode(const Map* map, const char* key, int, int* error) {
    const Map::Entry* entry = find(map, key);
    if (error != nullptr) *error = entry == nullptr;
    if (entry == nullptr || entry->node == nullptr) return nullptr;
    ++entry->node->references;  // the caller's own reference
    return entry->node;
}

// Takes the node over without adding a reference, and appends it even when the key is already
// present.
int mapConsumeNode(Map* map, const char* key, Node* node, int) {
    add(*map, key).node = node;
    map->entries[map->count - 1].kind = 'n';
    return 0;
}

// Entries the plugin must not call, each telling which it is.
template <int N>
void unexpected() {
    // Exit code 3 sets a stray call apart from main's codes 1 and 2.
    say("FAIL the plugin called host entry %d, which it has no use for", N);
    exit(3);
}
// Expands into one trap per index, so trap N sits in slot N and its message names that slot.
template <class T, T... N>
struct EntryTraps {
    static constexpr void (*table[])() = {&unexpected<N>...};
};
// Counts Api's slots as its size divided by a pointer's size. __make_integer_seq then yields
// EntryTraps<int, 0, ..., kEntries - 1>.
constexpr int kEntries = sizeof(Api) / sizeof(void*);
using Traps = __make_integer_seq<EntryTraps, int, kEntries>;

Api makeApi() {
    Api api;
    // Fills every slot with its trap first; the assignments below replace only the entries the
    // plugin may use.
    memcpy(&api, Traps::table, sizeof api);
    api.createVideoFilter2 = &createVideoFilter2;
    api.freeNode = &freeNode;
    api.getVideoInfo = &getVideoInfo;
    api.newVideoFrame2 = &newVideoFrame2;
    api.freeFrame = &freeFrame;
    api.getStride = &getStride;
    api.getReadPtr = &getReadPtr;
    api.getWritePtr = &getWritePtr;
    api.getVideoFrameFormat = &getVideoFrameFormat;
    api.getFrameFilter = &getFrameFilter;
    api.requestFrameFilter = &requestFrameFilter;
    api.setFilterError = &setFilterError;
    api.mapSetError = &mapSetError;
    api.mapGetError = &mapGetError;
    api.mapGetIntSaturated = &mapGetIntSaturated;
    api.mapGetFloat = &mapGetFloat;
    api.mapGetNode = &mapGetNode;
    api.mapConsumeNode = &mapConsumeNode;
    return api;
}

// Reports 4.2, while main checks that the plugin asks for 4.0.
int getApiVersion() { return apiVersion(4, 2); }

// Counts calls so that main can require exactly one, and keeps copies of the texts, since the
// plugin's pointers are not held.
int configPlugin(const char* identifier, const char* pluginNamespace, const char*, int, int apiVersion, int flags,
                 Plugin*) {
    Registration& r = theRegistration;
    ++r.configured;
    copyText(r.identifier, sizeof r.identifier, identifier);
    copyText(r.pluginNamespace, sizeof r.pluginNamespace, pluginNamespace);
    r.apiVersion = apiVersion;
    r.flags = flags;
    return 1;
}

int registerFunction(const char* name, const char* arguments, const char* returnType, FilterCreate create, void*,
                     Plugin*) {
    Registration& r = theRegistration;
    ++r.registered;
    copyText(r.function, sizeof r.function, name);
    copyText(r.arguments, sizeof r.arguments, arguments);
    copyText(r.returnType, sizeof r.returnType, returnType);
    r.create = create;
    return 1;
}

const PluginApi thePluginApi{&getApiVersion, &configPlugin, &registerFunction};

}  // namespace

HostLog& hostLog() { return theLog; }
// Made on first use: this program has no runtime to run static constructors.
const vsapi::Api& hostApi() {
    static const vsapi::Api api = makeApi();
    return api;
}
const vsapi::PluginApi& pluginApi() { return thePluginApi; }
Registration& registration() { return theRegistration; }

// Keeps the pointer only; getFrameFilter adds a reference each time it hands the frame out.
void serveFrame(const vsapi::Frame* frame) { servedFrame = frame; }

// Each row holds patternByte values below the plane width and 0x5A in the padding up to the
// stride. Chroma sizes are shifted down: width 37 at 4:2:0 gives 18 samples.
vsapi::Frame* patternFrame(const vsapi::VideoFormat& format, int width, int height, int n, const ptrdiff_t* strides) {
    Frame* frame = new Frame;
    frame->format = format;
    frame->width = width;
    frame->height = height;
    for (int p = 0; p < format.numPlanes; ++p) {
        const int w = p == 0 ? width : width >> format.subSamplingW, h = p == 0 ? height : height >> format.subSamplingH;
        frame->strides[p] = strides[p];
        frame->planes[p] = static_cast<uint8_t*>(malloc(static_cast<size_t>(strides[p]) * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < strides[p]; ++x)
                frame->planes[p][y * strides[p] + x] = x < w ? quillane::vstest::patternByte(n, p, x, y) : 0x5A;
    }
    return frame;
}

void mapSetNode(vsapi::Map& map, const char* key, vsapi::Node* node) {
    Map::Entry& entry = add(map, key);
    entry.kind = 'n';
    entry.node = node;
}
void mapSetInt(vsapi::Map& map, const char* key, int64_t value) {
    Map::Entry& entry = add(map, key);
    entry.kind = 'i';
    entry.integer = value;
}
void mapSetFloat(vsapi::Map& map, const char* key, double value) {
    Map::Entry& entry = add(map, key);
    entry.kind = 'f';
    entry.floating = value;
}
// Returns the node without adding a reference, unlike mapGetNode.
vsapi::Node* mapNode(const vsapi::Map& map, const char* key) {
    const Map::Entry* entry = find(&map, key);
    return entry != nullptr ? entry->node : nullptr;
}

}  // namespace standin
