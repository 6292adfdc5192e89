#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed plugin in
# the real host: it must sit in lib/vapoursynth/, where the host looks.
# Usage: install_check.sh BUILD_DIR TEST_DRIVER
set -euo pipefail
build=$1 driver=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --component vapoursynth >/dev/null
plugin=$prefix/lib/vapoursynth/libquillane_vapoursynth.so
[ -f "$plugin" ] || { echo "install: no lib/vapoursynth/libquillane_vapoursynth.so"; exit 1; }
QUILLANE_VAPOURSYNTH_PLUGIN=$plugin "$driver" --gtest_filter='VapourSynth/EachFormat.*/YUV420P8:Parallel.*'
