#!/usr/bin/env bash
# Each screenshot of fjolbar.exe under Wine against the Linux frames of the
# same moment. Measure: the RMS difference of the two pictures scaled to
# 50 x 38 (ImageMagick's normalised RMSE, 0 same .. 1 opposite); a moment's
# distance is the best among the Linux frames (every frame of the capture's
# 1/60 s) from BEFORE s before the screenshot to AFTER s after. It passes at
# most THRESHOLD, and the same measure must
# fail, for that screenshot: a black screen and the best frames of the other
# scenes. The best frame made again without textures and then without meshes,
# wherever those differ visibly from it, must be at least twice as far from
# the screenshot as the real frame is: a damaged frame that differs from the
# real one by little more than THRESHOLD lies about as near as that to a good
# screenshot too, so a fixed bar there fails on noise.
# usage: pictures.sh times WORK MOMENT...   the times of the Linux frames to
#                                           make, with commas
#        pictures.sh best WORK MOMENT...    writes WORK/best-T, the time of
#                                           moment T's best Linux frame
#        pictures.sh judge WORK MOMENT...   the table, and the verdict
# WORK holds wine-T.png and wine-T.at for each moment T, and the frames
# linux/, notex/ and nomesh/tSSS.mmm.png.
set -uo pipefail
mode="$1"
work="$2"
shift 2
threshold=0.10
# Before: on a loaded machine the picture on the screen is older than its
# grab by the demo's frame and the X server's delay (0.6 s with the two cores
# loaded six times over). After: a scene that keeps its own clock adds its
# first frame's length to it (the tunnel's spin and scroll), so where Wine's
# frames are long its picture runs that much ahead of the demo time.
before=1.5
after=3

# Over a thousand frames are measured: no process is started here that
# bash can do without.
small() {  # small PNG: its 50 x 38 copy, made once
  local out="$work/small/${1//\//_}"
  [ -f "$out" ] || convert "$1" -resize '50x38!' -depth 8 "$out"
  echo "$out"
}
distance() {
  local said
  said=$(compare -metric RMSE "$(small "$1")" "$(small "$2")" null: 2>&1)
  [[ $said =~ \(([0-9.e-]+)\) ]] && echo "${BASH_REMATCH[1]}"
}
above() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a > b)}'; }
frame() { printf '%s/t%07.3f.png' "$1" "$2"; }
mkdir -p "$work/small"

if [ "$mode" = times ]; then
  for t in "$@"; do
    awk -v a="$(cat "$work/wine-$t.at")" -v lo="$before" -v hi="$after" 'BEGIN {
      for (k = int((a - lo) * 60); k <= (a + hi) * 60 + 1; k++) if (k >= 0) printf ",%.3f", k / 60 }'
  done | cut -c2-
  exit 0
fi

if [ "$mode" = best ]; then
  # Every Linux frame made small in one run, and the times they show.
  mkdir -p "$work/small/batch"
  mogrify -path "$work/small/batch" -resize '50x38!' -depth 8 "$work"/linux/t*.png || exit 1
  for f in "$work"/linux/t*.png; do
    mv "$work/small/batch/${f##*/}" "$work/small/${f//\//_}"
    name="${f##*/t}"
    echo "${name%.png}"
  done >"$work/linux-times"
  for t in "$@"; do
    at=$(cat "$work/wine-$t.at")
    for name in $(awk -v b="$at" -v lo="$before" -v hi="$after" '{a = $1 + 0; if (a - b <= hi && b - a <= lo) print $1}' \
                    "$work/linux-times"); do
      echo "$(distance "$work/wine-$t.png" "$work/linux/t$name.png") $name"
    done | sort -g | awk 'NF == 2 {print $2 + 0; exit}' >"$work/best-$t"
    [ -s "$work/best-$t" ] || { echo "no Linux frame near $at s"; exit 1; }
  done
  exit 0
fi

convert -size 800x600 xc:black "$work/black.png"
failed=0
printf '%-8s %-8s %-10s %-8s %-8s %-10s %-10s\n' moment "Wine at" Wine/Linux black "other" "no tex" "no mesh"
for t in "$@"; do
  shot="$work/wine-$t.png"
  reference=$(frame "$work/linux" "$(cat "$work/best-$t")")
  best=$(distance "$shot" "$reference")
  black=$(distance "$shot" "$work/black.png")
  other=""
  for u in "$@"; do
    [ "$u" = "$t" ] && continue
    d=$(distance "$shot" "$(frame "$work/linux" "$(cat "$work/best-$u")")")
    [ -z "$other" ] || above "$other" "$d" && other="$d"
  done
  row=("$t" "$(cat "$work/wine-$t.at")" "$best" "$black" "$other")
  ok=1
  above "$best" "$threshold" && ok=0
  above "$black" "$threshold" || ok=0
  above "$other" "$threshold" || ok=0
  for control in notex nomesh; do
    damaged=$(frame "$work/$control" "$(cat "$work/best-$t")")
    dc=$(distance "$shot" "$damaged")
    # A moment that shows no texture (no mesh) looks the same without them.
    if above "$(distance "$reference" "$damaged")" "$threshold"; then
      above "$dc" "$(awk -v b="$best" 'BEGIN {print 2 * b}')" || ok=0
      row+=("$dc")
    else
      row+=("($dc)")
    fi
  done
  printf '%-8s %-8s %-10.4f %-8.4f %-8.4f %-10s %-10s %s\n' "${row[@]}" "$([ $ok = 1 ] && echo ok || echo FAIL)"
  [ $ok = 1 ] || failed=1
done
echo "pass: Wine/Linux at most $threshold, black and other above it, no tex and no mesh above twice Wine/Linux (in brackets: no different from the real frame, so no control)"
exit $failed
