#pragma once

#include "checks.h"
#include "test_vectors.h"

namespace standin {

struct CaseName {
    char text[96];
};

// Every case the stand-in host runs, by name.
int listCases(const TestVectors& vectors, CaseName* names, int capacity);

// Runs one case in this process, saying a line per check; true when all passed.
bool runCase(const char* name, const char* pluginPath, const TestVectors& vectors);

// The cases, each on a plugin of its own.
void runRegistration(const char* pluginPath, Checks& checks);
void runFrameCase(const char* pluginPath, const VectorCase& c, Checks& checks);
int refusalCount();
const char* refusalName(int i);
// False when there is no refusal of that name.
bool runRefusal(const char* pluginPath, const char* name, Checks& checks);
void runQueries(const char* pluginPath, const VectorCase& c, Checks& checks);
void runThreads(const char* pluginPath, const VectorCase& c, int threads, Checks& checks);

}  // namespace standin
