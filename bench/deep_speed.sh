#!/usr/bin/env bash
# Speed at 10 bits, each side timed in the same rounds (every round runs
# every side once, in turn; a side's fastest round counts, the median of the
# ratios within rounds is shown beside it).
#
#   bench/deep_speed.sh [ROUNDS] [BUILD] [FRAMES]
#
# BUILD (default build) is a CMake build folder with bench/deep_alternating
# and cli/quillane. The core: processFrame on 1920x1080 luma at 10 bits
# against the same picture at 8 bits, on every SIMD path and type
# (deep_alternating: one frame of each in turn, fastest frames). The
# command: quillane --threads 1 on a 1080p 4:2:0 10-bit y4m of FRAMES
# frames (default 60) to /dev/null, against ffmpeg reading the same file
# with its 3x3 binomial blur on the luma at 10 bits (convolution with the
# identity, hence a copy, on the chroma planes: removegrain has no 10-bit
# path, and ffmpeg would insert a scaler), one thread each; ffmpeg reading
# alone (-vf null) beside it.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-7}
build=${2:-build}
frames=${3:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clip=$work/clip10.y4m
ffmpeg -v error -f lavfi -i "testsrc2=size=1920x1080:rate=25,noise=alls=12:allf=t,format=yuv420p10le" \
  -frames:v "$frames" -strict -1 -f yuv4mpegpipe "$clip"

echo "== core: 1920x1080 luma, 10 bits against 8 bits (microseconds a frame; $build/bench/deep_alternating 300)"
"$build/bench/deep_alternating" 300

declare -A times
record() { times[$1]="${times[$1]:-} $2"; }
# Seconds a command takes, its input read once first, untimed.
seconds() { cat "$clip" >/dev/null; local s=$(date +%s.%N); "$@" >/dev/null; echo "$(date +%s.%N) - $s" | bc -l; }
ffmpeg_run() { ffmpeg -v error -threads 1 -filter_threads 1 -i "$clip" -vf "$1" -f null -; }
quillane_run() { "$build/cli/quillane" --threads 1 --quiet "$clip" /dev/null; }
blur="convolution=0m='1 2 1 2 4 2 1 2 1':0rdiv=1/16"

for ((r = 1; r <= rounds; r++)); do
  q=$(seconds quillane_run)
  b=$(seconds ffmpeg_run "$blur")
  n=$(seconds ffmpeg_run null)
  record quillane "$q"
  record ffmpeg-blur "$b"
  record ffmpeg-null "$n"
  record ratio "$(echo "$b / $q" | bc -l)"
done

fastest() { tr ' ' '\n' <<<"${times[$1]}" | grep . | sort -g | head -n 1; }
median() { tr ' ' '\n' <<<"${times[$1]}" | grep . | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
echo "== command: $frames frames of 1920x1080 4:2:0 at 10 bits, one thread, $rounds rounds (seconds: fastest, median)"
for side in quillane ffmpeg-blur ffmpeg-null; do
  printf '%-12s %.3f %.3f\n' "$side" "$(fastest "$side")" "$(median "$side")"
done
printf 'ffmpeg-blur / quillane: %.2f (fastest rounds), %.2f (median of the ratios within rounds)\n' \
  "$(echo "$(fastest ffmpeg-blur) / $(fastest quillane)" | bc -l)" "$(median ratio)"
