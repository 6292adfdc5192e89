#pragma once

#include <cstdint>

namespace quillane::cli {

// Reads of a file's mapping where the bytes lie. Should the file shrink
// meanwhile, the kernel takes away the pages past its new end, and touching
// one raises SIGBUS, which would end the process without a word.
//
// Runs use(context) and returns true; a SIGBUS from a read of [begin, end)
// in this thread cuts it short instead, and false is returned. What `use`
// has on its stack is left as it is, without destructors: it must hold
// nothing that needs them. Any other SIGBUS ends the process as before.
bool readGuarded(const std::uint8_t* begin, const std::uint8_t* end, void (*use)(void*), void* context);

}  // namespace quillane::cli
