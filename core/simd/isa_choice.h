#pragma once

// Choosing a path by name, for front ends with a C++ library (the plugin DLL has none).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "instruction_sets.h"

namespace quillane {

// The inverse of isaName.
std::optional<Isa> parseIsa(std::string_view name);

// Every available path, scalar first.
std::vector<Isa> availableIsas();

// The name of every path, least capable first, separated by ", ".
std::string isaNameList();

}  // namespace quillane
