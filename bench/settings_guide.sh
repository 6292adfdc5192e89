#!/usr/bin/env bash
# How close each setting of the command brings a noisy and a specked copy of
# clean video back to the clean source (luma PSNR and SSIM), beside ffmpeg's
# own denoisers and the untouched copy. Prints a Markdown table and, below
# it, the best settings for each column.
#
# usage: bench/settings_guide.sh BUILD_DIR
#   BUILD_DIR holds a built cli/quillane; needs ffmpeg (with the lavfi
#   sources testsrc2 and mandelbrot). FRAMES (default 30) sets the clip length.
set -euo pipefail

build=${1:-}
if [[ -z $build || ! -x $build/cli/quillane ]]; then
    echo "usage: $0 BUILD_DIR (a build folder with cli/quillane built in it)" >&2
    exit 2
fi
quillane=$(cd "$build/cli" && pwd)/quillane
command -v ffmpeg >/dev/null || { echo "$0: needs ffmpeg" >&2; exit 2; }
frames=${FRAMES:-30}
[[ $frames =~ ^[1-9][0-9]*$ ]] || { echo "$0: FRAMES must be a whole number from 1, not '$frames'" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The clean sources: hard-edged graphics and text at 720p, and fine
# fractal texture at 360p.
declare -A source=(
    [testsrc2]="testsrc2=size=1280x720:rate=25"
    [mandelbrot]="mandelbrot=size=640x360:rate=25"
)
sources=(testsrc2 mandelbrot)
# The damage, to the luma only (the command leaves chroma as it is): grain
# that changes every frame, light and heavy (the untouched rows give its
# size: an RMS error of 255 / 10^(PSNR/20)), and lone black or white specks
# on 0.3% of the pixels, elsewhere in every frame.
declare -A damage=(
    [grain]="noise=c0s=12:c0f=t"
    [heavy-grain]="noise=c0s=24:c0f=t"
    [specks]="geq=lum='if(lt(random(0),0.003),if(lt(random(0),0.5),16,235),lum(X,Y))':cb='cb(X,Y)':cr='cr(X,Y)'"
)
damages=(grain heavy-grain specks)

ff() { ffmpeg -nostdin -hide_banner -loglevel error -threads 1 -filter_threads 1 "$@"; }

for s in "${sources[@]}"; do
    ff -f lavfi -i "${source[$s]}" -frames:v "$frames" -pix_fmt yuv420p -f yuv4mpegpipe "$work/$s.y4m"
    for d in "${damages[@]}"; do
        ff -i "$work/$s.y4m" -vf "${damage[$d]}" -f yuv4mpegpipe "$work/$s-$d.y4m"
    done
done

# "PSNR SSIM" of the luma of the y4m stream on standard input against clean.y4m.
measure() {
    ffmpeg -nostdin -hide_banner -nostats -i - -i "$1" \
        -lavfi "[0:v]split[a][b];[1:v]split[c][d];[a][c]psnr;[b][d]ssim" -f null - 2>&1 |
        awk '/PSNR y:/ { sub(/.*PSNR y:/, ""); psnr = $1 } /SSIM Y:/ { sub(/.*SSIM Y:/, ""); ssim = $1 }
             END { if (psnr == "" || ssim == "") exit 1; printf "%.2f %.4f\n", psnr, ssim }'
}

# Each row: its label, then how it turns $in into a y4m stream on standard output.
rows=("input, untouched|cat \"\$in\"")
for f in "removegrain=11" "removegrain=1" "hqdn3d" "atadenoise"; do
    rows+=("ffmpeg $f|ff -i \"\$in\" -vf $f -f yuv4mpegpipe -")
done
for type in 0 1 2; do
    # At strength 0 the output is the smoothed luma whatever the threshold.
    rows+=("type $type, strength 0|\"\$quillane\" --quiet --type $type --strength 0 \"\$in\" -")
    for strength in 4 8 11 16; do
        for threshold in 0 1 4 8 16; do
            rows+=("type $type, strength $strength, threshold $threshold|\"\$quillane\" --quiet --type $type --strength $strength --threshold $threshold \"\$in\" -")
        done
    done
done

header="| Y-PSNR dB / SSIM |" rule="|---|"
for s in "${sources[@]}"; do
    for d in "${damages[@]}"; do
        header+=" $s $d |"
        rule+="---:|"
    done
done
results=$work/results
: > "$results"
echo "$header"
echo "$rule"
for row in "${rows[@]}"; do
    label=${row%%|*} make=${row#*|} line="| $label |"
    for s in "${sources[@]}"; do
        for d in "${damages[@]}"; do
            in=$work/$s-$d.y4m
            read -r psnr ssim < <(eval "$make" | measure "$work/$s.y4m") ||
                { echo "$0: measuring '$label' on $s $d failed" >&2; exit 1; }
            line+=" $psnr / $ssim |"
            echo "$s $d|$label|$psnr|$ssim" >> "$results"
        done
    done
    echo "$line"
done

echo
echo "Best of the command's settings for each clip (by PSNR, then by SSIM), and the best other row:"
echo
for s in "${sources[@]}"; do
    for d in "${damages[@]}"; do
        for key in 3 4; do
            best=$(awk -F'|' -v clip="$s $d" -v k="$key" '$1 == clip && $2 ~ /^type/ && $k > top { top = $k; row = $2 }
                       END { print row " (" top ")" }' "$results")
            other=$(awk -F'|' -v clip="$s $d" -v k="$key" '$1 == clip && $2 !~ /^type/ && $k > top { top = $k; row = $2 }
                        END { print row " (" top ")" }' "$results")
            echo "- $s $d, $([[ $key == 3 ]] && echo PSNR || echo SSIM): $best; $other"
        done
    done
done
