#!/usr/bin/env bash
# The C-interface module in the real AviSynth+ core against the bare core on
# the same 1080p YV12 frames, in one run (tests/avisynth-c/host_speed.cpp):
# frames per second of each and their ratio (module / core).
#
#   bench/avs_c_host_speed.sh [BUILD] [FRAMES_PER_ROUND] [ROUNDS]
#
# BUILD (default build) is a Release build folder of this tree. The core is
# found as the tests find it (QUILLANE_AVISYNTH_LIBRARY overrides).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j2 --target avs_c_host_speed >/dev/null
exec "$build/tests/avisynth-c/avs_c_host_speed" "${2:-300}" "${3:-7}"
