#!/usr/bin/env bash
# Speed ratios, each side timed in the same rounds: every round runs every
# side once, in turn, so all see the same machine; a side's fastest round
# counts (the median is shown beside it).
#
#   bench/speed_ratios.sh [ROUNDS] [BUILD] [BEFORE_BUILD]
#
# BUILD (default build) and BEFORE_BUILD (a build of an earlier tree, same
# layout; optional) are CMake build folders with bench/process_frame_bench,
# bench/clip_bench, cli/quillane and cli/make_sample.
#
# The core: processFrame at 1920x1080 (process_frame_bench, wall time per
# frame) on every path and type, packed YUY2 and planar, against ffmpeg's
# removegrain=11 on a gray 1080p clip with ffmpeg's own reading (the same
# command with -vf null) subtracted, fastest from fastest, and also within
# each round (medians). Paths, types and layouts against each
# other: from alternating_frames where the build has it (every case timed a
# frame at a time in turn; its fastest frames, median frames in brackets),
# else from process_frame_bench. Beside it,
# removegrain=11 on the luma of a 4:2:0 clip (the filter copies the chroma).
# The command: quillane --threads 1 --quiet on a 1080p 4:2:0 clip of 300
# frames against processFrame alone on the same frames held in memory
# (clip_bench), and --threads 2 against two one-thread runs at once: both on
# the whole clip (each input byte is then read twice at nearly the same time,
# the second time often from the shared cache), and each on one half of it
# (--frames), as a clip is split between processes. The command's ratios are
# also taken within each round, a round slow for one side moving both, and
# their median shown. Beside them, ffmpeg reading the same y4m clip with
# removegrain=11 on one thread, against the command on one thread.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-7}
build=${2:-build}
before=${3:-}
min_time=0.2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

builds=(after)
declare -A dir=([after]=$build)
if [ -n "$before" ]; then builds+=(before); dir[before]=$before; fi

# ---- inputs ----
gray=$work/clip.gray yuv=$work/clip.yuv
for kind in gray yuv420p; do
  ffmpeg -v error -f lavfi -i "testsrc2=size=1920x1080:rate=25,noise=alls=12:allf=t,format=$kind" -frames:v 300 \
    -f rawvideo "$([ $kind = gray ] && echo "$gray" || echo "$yuv")"
done
clip=$work/clip.y4m
"$build/cli/make_sample" 1920x1080 300 "$clip"

cases='^processFrame(Planar)?/(sse4\.1|avx2|avx512)/type[0-2]/1920x1080$'

declare -A times  # "side" -> space-separated seconds (or microseconds) per round
record() { times[$1]="${times[$1]:-} $2"; }
last() { tr ' ' '\n' <<<"${times[$1]}" | grep . | tail -n 1; }
# Seconds that a command takes, its input read once first, untimed: the
# page cache here drops files it has not seen for a while.
seconds() { cat "$1" >/dev/null; shift; local s=$(date +%s.%N); "$@" >/dev/null; echo "$(date +%s.%N) - $s" | bc -l; }

ffmpeg_raw() {  # ffmpeg_raw PIX_FMT FILE FILTER
  ffmpeg -v error -threads 1 -filter_threads 1 -f rawvideo -pix_fmt "$1" -s 1920x1080 -i "$2" -vf "$3" -f null -
}
ffmpeg_y4m() { ffmpeg -v error -threads 1 -filter_threads 1 -i "$clip" -vf removegrain=11 -f null -; }
quillane_run() { "${dir[$1]}/cli/quillane" --threads "$2" --quiet "$clip" /dev/null; }
two_runs() { quillane_run "$1" 1 & quillane_run "$1" 1; wait; }
half_run() { "${dir[$1]}/cli/quillane" --threads 1 --quiet --frames "$2" "$clip" /dev/null; }
two_halves() { half_run "$1" 0:150 & half_run "$1" 150:150; wait; }

ratio() { echo "($1) / ($2)" | bc -l; }

for ((r = 1; r <= rounds; r++)); do
  io=$(seconds "$gray" ffmpeg_raw gray "$gray" null)
  rg=$(seconds "$gray" ffmpeg_raw gray "$gray" removegrain=m0=11)
  record ffmpeg-io "$io"
  record ffmpeg-removegrain11 "$rg"
  record ffmpeg-removegrain11-paired "$(echo "$rg - $io" | bc -l)"
  record ffmpeg-io-420 "$(seconds "$yuv" ffmpeg_raw yuv420p "$yuv" null)"
  record ffmpeg-removegrain11-420 "$(seconds "$yuv" ffmpeg_raw yuv420p "$yuv" removegrain=m0=11:m1=0:m2=0)"
  record ffmpeg-y4m-removegrain11 "$(seconds "$clip" ffmpeg_y4m)"
  for b in "${builds[@]}"; do
    while IFS=, read -r name _ real _; do
      record "$b:${name//\"/}" "$real"
    done < <("${dir[$b]}/bench/process_frame_bench" --benchmark_min_time=$min_time --benchmark_format=csv \
               --benchmark_filter="$cases" 2>/dev/null | grep '^"processFrame')
    if [ -x "${dir[$b]}/bench/alternating_frames" ]; then
      while read -r name fastest middle; do
        record "$b:alt:$name" "$fastest"
        record "$b:altmedian:$name" "$middle"
      done < <("${dir[$b]}/bench/alternating_frames" 100)
    fi
    record "$b:clip_bench" "$("${dir[$b]}/bench/clip_bench" "$clip" 1 | cut -d' ' -f1)"
    record "$b:quillane-1t" "$(seconds "$clip" quillane_run "$b" 1)"
    record "$b:quillane-2t" "$(seconds "$clip" quillane_run "$b" 2)"
    record "$b:two-1t-runs" "$(seconds "$clip" two_runs "$b")"
    record "$b:two-1t-halves" "$(seconds "$clip" two_halves "$b")"
    # The command's ratios within this round, from the times just recorded.
    record "$b:1t-paired" "$(ratio "$(last $b:quillane-1t)" "$(last $b:clip_bench)")"
    record "$b:2t-runs-paired" "$(ratio "$(last $b:two-1t-runs)" "2 * $(last $b:quillane-2t)")"
    record "$b:2t-halves-paired" "$(ratio "$(last $b:two-1t-halves)" "$(last $b:quillane-2t)")"
    record "$b:y4m-paired" "$(ratio "$(last ffmpeg-y4m-removegrain11)" "$(last $b:quillane-1t)")"
  done
done

best() { tr ' ' '\n' <<<"${times[$1]}" | grep . | sort -g | head -n 1; }
median() { tr ' ' '\n' <<<"${times[$1]}" | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
line() { printf '  %-58s %6.3f   (medians %6.3f)\n' "$1" "$2" "$3"; }
# The median of a command ratio taken within each round.
paired() { printf '  %-58s          (medians %6.3f)\n' "  the same within each round" "$(median $b:$1-paired)"; }

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs), $(nproc) cores; $rounds rounds"
echo
echo "ffmpeg, 300 frames of 1920x1080 (gray, and 4:2:0 as -420), one thread, seconds (best, median):"
for s in ffmpeg-io ffmpeg-removegrain11 ffmpeg-io-420 ffmpeg-removegrain11-420 ffmpeg-y4m-removegrain11; do
  printf '  %-26s %8.4f %8.4f\n' "$s" "$(best $s)" "$(median $s)"
done
per_frame() { echo "1000 * ($1 - $2) / 300" | bc -l; }
rg_ms=$(per_frame "$(best ffmpeg-removegrain11)" "$(best ffmpeg-io)")
rg_med=$(per_frame "$(median ffmpeg-removegrain11)" "$(median ffmpeg-io)")
rg420_ms=$(per_frame "$(best ffmpeg-removegrain11-420)" "$(best ffmpeg-io-420)")
rg420_med=$(per_frame "$(median ffmpeg-removegrain11-420)" "$(median ffmpeg-io-420)")
# The same subtraction within each round: a round that is slow or fast for
# both runs moves neither. Only its median counts: the smallest difference
# comes from a round whose reading alone ran slow.
rg_paired_med=$(per_frame "$(median ffmpeg-removegrain11-paired)" 0)
printf '  removegrain=11 per frame, reading subtracted: gray %.3f ms (medians %.3f), 4:2:0 %.3f ms (medians %.3f)\n' \
  "$rg_ms" "$rg_med" "$rg420_ms" "$rg420_med"
printf '  the same on gray, subtracted within each round: median %.3f ms\n' "$rg_paired_med"

# processFrame figures: ms per frame; layout "-" is packed.
pf() { echo "$($1 "$2:processFrame${3#-}/$4/type$5/1920x1080") / 1000" | bc -l; }
# Every processFrame case measured on build $1, as "LAYOUT ISA TYPE".
cases() {
  for layout in - Planar; do for isa in sse4.1 avx2 avx512; do for type in 0 1 2; do
    [ -n "${times[$1:processFrame${layout#-}/$isa/type$type/1920x1080]:-}" ] && echo "$layout $isa $type"
  done; done; done
}
# LABEL and the ratio of two processFrame cases (BUILD LAYOUT ISA TYPE each), fastest and median rounds.
pf_line() {
  line "$1" "$(ratio "$(pf best "${@:2:4}")" "$(pf best "${@:6:4}")")" \
    "$(ratio "$(pf median "${@:2:4}")" "$(pf median "${@:6:4}")")"
}
# The same from alternating_frames when build $2 ran it: the fastest frame of
# all rounds, and the median over rounds of each round's median frame.
alt() { echo "${times[$1:alt:processFrame${2#-}/$3/type$4/1920x1080]:-}"; }
cmp_line() {
  if [ -z "$(alt "${@:2:4}")" ]; then pf_line "$@"; return; fi
  local a="processFrame${3#-}/$4/type$5/1920x1080" b="processFrame${7#-}/$8/type$9/1920x1080"
  line "$1" "$(ratio "$(best "$2:alt:$a")" "$(best "$6:alt:$b")")" \
    "$(ratio "$(median "$2:altmedian:$a")" "$(median "$6:altmedian:$b")")"
}
for b in "${builds[@]}"; do
  echo
  echo "[$b] processFrame 1920x1080, ms per frame (best, median):"
  while read -r layout isa type; do
    printf '  %-40s %7.3f %7.3f\n' "processFrame${layout#-}/$isa/type$type" "$(pf best $b $layout $isa $type)" \
      "$(pf median $b $layout $isa $type)"
  done < <(cases $b)
  echo "[$b] ratios (fastest rounds; medians in brackets):"
  line "avx512 type 0 / removegrain=11 (target <= 0.9)" "$(ratio "$(pf best $b - avx512 0)" "$rg_ms")" \
    "$(ratio "$(pf median $b - avx512 0)" "$rg_med")"
  printf '  %-58s          (medians %6.3f)\n' "avx512 type 0 / removegrain=11 subtracted per round" \
    "$(ratio "$(pf median $b - avx512 0)" "$rg_paired_med")"
  line "avx512 planar type 0 / removegrain=11" "$(ratio "$(pf best $b Planar avx512 0)" "$rg_ms")" \
    "$(ratio "$(pf median $b Planar avx512 0)" "$rg_med")"
  line "avx512 type 0 / removegrain=11 on 4:2:0" "$(ratio "$(pf best $b - avx512 0)" "$rg420_ms")" \
    "$(ratio "$(pf median $b - avx512 0)" "$rg420_med")"
  [ -n "$(alt $b - avx512 0)" ] && echo "  the rest from alternating_frames: fastest frames (median frames in brackets)"
  for isa in sse4.1 avx2 avx512; do
    for type in 1 2; do cmp_line "$isa type $type / type 0 (target <= 1.1)" $b - $isa $type $b - $isa 0; done
  done
  for type in 0 1 2; do
    cmp_line "avx2 / avx512, type $type (target <= 1.3)" $b - avx2 $type $b - avx512 $type
    cmp_line "sse4.1 / avx512, type $type (target <= 2)" $b - sse4.1 $type $b - avx512 $type
  done
  for isa in sse4.1 avx2 avx512; do
    cmp_line "$isa planar / packed, type 0 (target <= 1)" $b Planar $isa 0 $b - $isa 0
  done
  echo "[$b] the command on 300 frames of 1920x1080 4:2:0 y4m, seconds (best, median):"
  for s in clip_bench quillane-1t quillane-2t two-1t-runs two-1t-halves; do
    printf '  %-22s %8.4f %8.4f\n' "$s" "$(best $b:$s)" "$(median $b:$s)"
  done
  line "ffmpeg removegrain=11 on the y4m / quillane --threads 1 (target >= 2)" \
    "$(ratio "$(best ffmpeg-y4m-removegrain11)" "$(best $b:quillane-1t)")" \
    "$(ratio "$(median ffmpeg-y4m-removegrain11)" "$(median $b:quillane-1t)")"
  paired y4m
  line "quillane --threads 1 / bare processFrame (target <= 1.15)" \
    "$(ratio "$(best $b:quillane-1t)" "$(best $b:clip_bench)")" "$(ratio "$(median $b:quillane-1t)" "$(median $b:clip_bench)")"
  paired 1t
  line "--threads 2 frames/s / two 1-thread runs' (target >= 0.95)" \
    "$(ratio "$(best $b:two-1t-runs)" "2 * $(best $b:quillane-2t)")" \
    "$(ratio "$(median $b:two-1t-runs)" "2 * $(median $b:quillane-2t)")"
  paired 2t-runs
  if [ -n "${times[$b:two-1t-halves]:-}" ]; then
    line "--threads 2 / two 1-thread runs on the halves (target >= 0.95)" \
      "$(ratio "$(best $b:two-1t-halves)" "$(best $b:quillane-2t)")" \
      "$(ratio "$(median $b:two-1t-halves)" "$(median $b:quillane-2t)")"
    paired 2t-halves
  fi
done
if [ -n "$before" ]; then
  echo
  echo "after / before, same rounds (below 1: faster):"
  while read -r layout isa type; do
    pf_line "processFrame${layout#-}/$isa/type$type" after $layout $isa $type before $layout $isa $type
  done < <(cases before)
  for s in quillane-1t quillane-2t; do
    line "$s" "$(ratio "$(best after:$s)" "$(best before:$s)")" "$(ratio "$(median after:$s)" "$(median before:$s)")"
  done
fi
