#pragma once

// The core also builds without a C++ library (the plugin DLL links none), so
// it takes its integer types from the C headers every compiler ships.
#include <stddef.h>
#include <stdint.h>
