#pragma once

#include <string>
#include <string_view>

namespace quillane::cli {

// How messages name the input "-".
inline constexpr const char* kStandardInputName = "standard input";

// Input bytes and arguments are echoed in messages; a control character
// would break the one-line promise or garble the terminal, so it is shown as \xNN.
std::string printable(std::string_view text);

// The text between single quotes, printable.
std::string inQuotes(std::string_view text);

// "WHAT 'PATH': the system's reason", or "WHAT standard stream: ..." for "-".
std::string describeFailure(const std::string& path, const char* what, int error);

}  // namespace quillane::cli
