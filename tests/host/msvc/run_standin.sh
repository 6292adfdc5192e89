#!/usr/bin/env bash
# Runs the stand-in host under wine, headless, in a prefix shared by the tests.
#   run_standin.sh --init PREFIX
#       makes the prefix (once; the tests that run the host need it first)
#   run_standin.sh PREFIX HOST_EXE PLUGIN_DLL VECTORS [--expect-failure PATTERN]
#       passes when the host passes, or with --expect-failure when it fails and
#       says a line matching PATTERN (a negative control); VECTORS - for a host
#       that reads none
# Exits 77 (skipped) when wine is not installed.
set -euo pipefail
wine=$(command -v wine || true)
if [ -z "$wine" ]; then
  echo "skipped: wine is not installed (Debian: wine wine64 wine32:i386)"
  exit 77
fi
export WINEDEBUG=-all
# No display, and no offer to fetch the .NET and HTML runtimes into the prefix.
unset DISPLAY WAYLAND_DISPLAY
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ "$1" = --init ]; then
  export WINEPREFIX=$2
  rm -rf "$WINEPREFIX"
  "$wine" wineboot --init >/dev/null 2>&1
  wineserver -w
  exit 0
fi

export WINEPREFIX=$1
host=$2 plugin=$3 vectors=$4
expected_failure=
if [ $# -ge 6 ] && [ "$5" = --expect-failure ]; then
  expected_failure=$6
fi

# Wine maps drive Z: to the root of the file system.
arguments=("Z:$(readlink -f "$plugin")")
[ "$vectors" = - ] || arguments+=("Z:$(readlink -f "$vectors")")
status=0
output=$("$wine" "$host" "${arguments[@]}" 2>&1) || status=$?
printf '%s\n' "$output"
if [ -z "$expected_failure" ]; then
  exit "$status"
fi
if [ "$status" -ne 0 ] && grep -qE "$expected_failure" <<<"$output"; then
  echo "the control failed as it must: $expected_failure"
  exit 0
fi
echo "the control was not caught (status $status, no line matching '$expected_failure')"
exit 1
