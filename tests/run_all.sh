#!/usr/bin/env bash
# Builds and runs every test: a Release build, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a 32-bit x86 build
# under user-mode emulation (32-bit sizes, 8-byte malloc alignment), then
# each libFuzzer target for a bounded time. Each phase has a heading; a
# failing phase does not stop the others, and the last line counts the
# tests of all phases: "N passed, M failed" (and how many were skipped).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

jobs=$(nproc 2>/dev/null || echo 2)
passed=0 failed=0 skipped=0

heading() { printf '\n==== %s ====\n' "$1"; }

# Runs a test command, showing its output, and adds up the CTest summary it ends with.
count_ctest() {
  local log status summary
  log=$(mktemp)
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  summary=$(sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+)$/\1 \2/p' "$log" | tail -n 1)
  if [ -z "$summary" ]; then
    echo "no test summary (status $status)"
    failed=$((failed + 1))
  else
    local fails total skips
    read -r fails total <<< "$summary"
    skips=$(grep -cE '^[[:space:]]*[0-9]+ - .*\((Skipped|Not Run)\)$' "$log")
    passed=$((passed + total - fails - skips))
    failed=$((failed + fails))
    skipped=$((skipped + skips))
  fi
  rm -f "$log"
}

# heading, build folder, environment for the tests ("" for none), then the configure arguments.
build_and_test() {
  local title=$1 dir=$2 environment=$3
  shift 3
  heading "$title"
  if ! cmake -S . -B "$dir" "$@" || ! cmake --build "$dir" -j"$jobs"; then
    echo "$title: the build failed"
    failed=$((failed + 1))
    return
  fi
  # shellcheck disable=SC2086  # the environment is a list of NAME=VALUE words
  count_ctest env $environment ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

heading "Debian packages"
if ! bash tests/install_deps.sh; then
  echo "installing the test dependencies failed"
  failed=$((failed + 1))
fi

# The README's first command configures build/ for the command alone: say what the tests need.
build_and_test "Release build and tests" build "" \
  -DCMAKE_BUILD_TYPE=Release -DQUILLANE_TESTS=ON -DQUILLANE_BENCH=ON -DQUILLANE_WIN32_DLL=ON
build_and_test "AddressSanitizer and UndefinedBehaviorSanitizer" build-sanitize \
  "ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1" \
  -DCMAKE_BUILD_TYPE=Debug -DQUILLANE_SANITIZE=ON -DQUILLANE_BENCH=OFF -DQUILLANE_WIN32_DLL=OFF
build_and_test "32-bit x86 under qemu-i386" build-i686 "" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i686.cmake -DCMAKE_BUILD_TYPE=Release -DQUILLANE_WIN32_DLL=OFF

heading "libFuzzer targets, ${FUZZ_SECONDS:-60} s each"
fuzz_log=$(mktemp)
bash tests/run_fuzz.sh 2>&1 | tee "$fuzz_log"
fuzz_status=${PIPESTATUS[0]}
fuzz_started=$(grep -cE '^fuzzing [a-z_]+ for ' "$fuzz_log")
rm -f "$fuzz_log"
if [ "$fuzz_status" -eq 0 ]; then
  passed=$((passed + fuzz_started))
else
  # The failing target is the last one started, or the build before any.
  passed=$((passed + (fuzz_started > 0 ? fuzz_started - 1 : 0)))
  failed=$((failed + 1))
fi

heading "All phases"
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
