#pragma once

#include "fixed_width.h"

// The host changes its counts with locked instructions, so our inline copies
// of its reference counting must too. Both return the new value.
inline int32_t interlockedIncrement(volatile int32_t* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }
inline int32_t interlockedDecrement(volatile int32_t* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }
