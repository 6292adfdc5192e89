#include "cases.h"

#include "checks.h"
#include "system.h"

namespace standin {
namespace {

// The case a threads test pulls its frames from: the largest one.
const VectorCase* largestCase(const TestVectors& vectors) {
    // Ranks cases by area, frameWidth times frameHeight; the strict comparison keeps the first
    // case among equal areas.
    const VectorCase* largest = nullptr;
    for (int i = 0; i < vectors.count(); ++i)
        if (largest == nullptr ||
            vectors.at(i).frameWidth * vectors.at(i).frameHeight > largest->frameWidth * largest->frameHeight)
            largest = &vectors.at(i);
    return largest;
}

// Sets rest, just past the prefix, only when text begins with prefix; otherwise rest is left
// alone.
bool startsWith(const char* text, const char* prefix, const char** rest) {
    const size_t n = strlen(prefix);
    if (strlen(text) < n || memcmp(text, prefix, n) != 0) return false;
    *rest = text + n;
    return true;
}

}  // namespace

int listCases(const TestVectors& vectors, CaseName* names, int capacity) {
    int count = 0;
    // Copies prefix then name, truncating to fit and always adding the terminator; names beyond
    // capacity are dropped, so the count returned never exceeds capacity.
    auto add = [&](const char* prefix, const char* name) {
        if (count < capacity) {
            names[count].text[0] = '\0';
            size_t i = 0;
            for (const char* p = prefix; *p && i + 1 < sizeof names[count].text; ++p) names[count].text[i++] = *p;
            for (const char* p = name; *p && i + 1 < sizeof names[count].text; ++p) names[count].text[i++] = *p;
            names[count].text[i] = '\0';
            ++count;
        }
    };
    add("registration", "");
    for (int i = 0; i < vectors.count(); ++i) add("frames/", vectors.at(i).label);
    for (int i = 0; i < refusalCount(); ++i) add("refusal/", refusalName(i));
    add("queries", "");
    add("threads/", "2");
    add("threads/", "4");
    return count;
}

bool runCase(const char* name, const char* pluginPath, const TestVectors& vectors) {
    Checks checks;
    const char* rest = nullptr;
    bool known = true;
    if (strcmp(name, "registration") == 0) {
        runRegistration(pluginPath, checks);
    } else if (startsWith(name, "frames/", &rest) && vectors.find(rest) != nullptr) {
        runFrameCase(pluginPath, *vectors.find(rest), checks);
    } else if (startsWith(name, "refusal/", &rest)) {
        known = runRefusal(pluginPath, rest, checks);
    } else if (strcmp(name, "queries") == 0) {
        runQueries(pluginPath, vectors.at(0), checks);
    } else if (startsWith(name, "threads/", &rest)) {
        // Only the first digit after the prefix is read, so "threads/4" runs four threads.
        runThreads(pluginPath, *largestCase(vectors), rest[0] - '0', checks);
    } else {
        known = false;
    }
    // An unknown name becomes a failing check, so runCase returns false for it.
    if (!known) checks.check(false, "no case named %s", name);
    return checks.allPassed();
}

}  // namespace standin
