#pragma once

// Choosing a path by name, for front ends with a C++ library (the plugin DLL has none).

#include <optional>
#include <string_view>
#include <vector>

#include "kernels.h"

namespace quillane {

// The inverse of isaName.
std::optional<Isa> parseIsa(std::string_view name);

// Every available path, scalar first.
std::vector<Isa> availableIsas();

}  // namespace quillane
