#pragma once

#include "host_functions.h"

namespace quillane::avsc {

// The apply function of Quillane: the filter over args[0], or an error value
// with the first refusal. `user_data` is the host's function table.
AVS_Value QUILLANE_AVSC_CC createFilter(AVS_ScriptEnvironment* env, AVS_Value args, void* user_data);

}  // namespace quillane::avsc
