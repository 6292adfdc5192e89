#pragma once

#include "test_vectors.h"

namespace standin {

struct CaseName {
    char text[96];
};

// Every case the stand-in host runs, by name.
int listCases(const TestVectors& vectors, CaseName* names, int capacity);

// Runs one case in this process, saying a line per check; true when all passed.
bool runCase(const char* name, const char* pluginPath, const TestVectors& vectors);

}  // namespace standin
