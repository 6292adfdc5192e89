#!/usr/bin/env bash
# How close each setting of the command brings damaged copies of clean video
# back to the clean source, beside ffmpeg's own denoisers and the untouched
# copy: luma PSNR and SSIM, and for specks how far the pixels at and around
# each speck still are from the source. Prints a Markdown table, then for each kind of damage
# the setting that does best on both sources.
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
# A pixel counts as specked where the damaged clip is this far from the source.
speck_level=48

ff() { ffmpeg -nostdin -hide_banner -loglevel error -threads 1 -filter_threads 1 "$@"; }

# The mean of one frame statistic that metadata=print logs, over the frames.
mean_of() {
    awk -v key="$1" '$0 ~ key "=" { sub(".*" key "=", ""); sum += $1; n++ }
                     END { if (n == 0) exit 1; printf "%.6f\n", sum / n }'
}
speck_mask="blend=all_mode=difference,lutyuv=y=255*gt(val\\,$speck_level)"

declare -A speck_share
for s in "${sources[@]}"; do
    ff -f lavfi -i "${source[$s]}" -frames:v "$frames" -pix_fmt yuv420p -f yuv4mpegpipe "$work/$s.y4m"
    for d in "${damages[@]}"; do
        ff -i "$work/$s.y4m" -vf "${damage[$d]}" -f yuv4mpegpipe "$work/$s-$d.y4m"
    done
    speck_share[$s]=$(ffmpeg -nostdin -hide_banner -i "$work/$s-specks.y4m" -i "$work/$s.y4m" \
        -lavfi "[0:v][1:v]$speck_mask,signalstats,metadata=print:key=lavfi.signalstats.YAVG" -f null - 2>&1 |
        mean_of lavfi.signalstats.YAVG)
done

# "PSNR SSIM" of the luma of the y4m stream on standard input against the
# clean clip $1; with the specked clip $2, then the largest distance from
# the source within a pixel of each speck (so a speck spread into a faint
# cross counts), as a mean over the whole frame that is 0 away from the
# specks: divided by the specks' share, it is the mean per speck.
measure() {
    local graph="[0:v]split[a][b];[1:v]split[c][d];[a][c]psnr;[b][d]ssim"
    [[ -n ${2:-} ]] && graph="[0:v]split=3[a][b][e];[1:v]split=4[c][d][f][g];[a][c]psnr;[b][d]ssim;\
[e][g]blend=all_mode=difference,dilation[diff];[2:v][f]$speck_mask[mask];\
[diff][mask]blend=all_mode=multiply,signalstats,metadata=print:key=lavfi.signalstats.YAVG"
    ffmpeg -nostdin -hide_banner -nostats -i - -i "$1" ${2:+-i "$2"} -lavfi "$graph" -f null - 2>&1 |
        awk '/PSNR y:/ { sub(/.*PSNR y:/, ""); psnr = $1 } /SSIM Y:/ { sub(/.*SSIM Y:/, ""); ssim = $1 }
             /lavfi.signalstats.YAVG=/ { sub(/.*YAVG=/, ""); sum += $1; n++ }
             END { if (psnr == "" || ssim == "") exit 1; printf "%.2f %.4f", psnr, ssim
                   if (n > 0) printf " %.6f", sum / n; printf "\n" }'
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

header="| |" rule="|---|"
for s in "${sources[@]}"; do
    for d in "${damages[@]}"; do
        header+=" $s $d |"
        rule+="---:|"
    done
done
results=$work/results
: > "$results"
echo "Luma PSNR (dB) / SSIM against the clean source; for specks also the largest distance from"
echo "the source (levels) within one pixel of a speck, averaged over the specks."
echo
echo "$header"
echo "$rule"
for row in "${rows[@]}"; do
    label=${row%%|*} make=${row#*|} line="| $label |"
    for s in "${sources[@]}"; do
        for d in "${damages[@]}"; do
            in=$work/$s-$d.y4m specked=
            [[ $d == specks ]] && specked=$in
            read -r psnr ssim residue < <(eval "$make" | measure "$work/$s.y4m" "$specked") ||
                { echo "$0: measuring '$label' on $s $d failed" >&2; exit 1; }
            line+=" $psnr / $ssim"
            [[ -n $residue ]] && line+=" / $(awk -v r="$residue" -v s="${speck_share[$s]}" 'BEGIN { printf "%.1f", r / s * 255 }')"
            line+=" |"
            echo "$d|$s|$label|$psnr|$ssim" >> "$results"
        done
    done
    echo "$line"
done

echo
echo "For each kind of damage, the command's setting whose larger PSNR shortfall from the best"
echo "of the command's settings on either source is smallest, and the default's:"
echo
for d in "${damages[@]}"; do
    awk -F'|' -v damage="$d" '
        $1 != damage { next }
        { psnr[$3, $2] = $4; ssim[$3, $2] = $5; sources[$2] = 1 }
        $3 ~ /^type/ { labels[$3] = 1; if ($4 > best[$2]) best[$2] = $4 }
        END {
            pick = ""
            for (l in labels) {
                worst = 0
                for (s in sources) if (best[s] - psnr[l, s] > worst) worst = best[s] - psnr[l, s]
                if (pick == "" || worst < least || (worst == least && l < pick)) { pick = l; least = worst }
            }
            show(pick, "best on both"); show("type 0, strength 11, threshold 1", "the default")
        }
        function show(l, what,   s, text) {
            text = ""
            for (s in sources) text = text (text == "" ? "" : "; ") s " " psnr[l, s] " dB, SSIM " ssim[l, s] " (best " best[s] " dB)"
            printf "- %s, %s: %s: %s\n", damage, what, l, text
        }' "$results"
done
