#!/usr/bin/env bash
# Each screenshot of fjolbar.exe under Wine against the Linux frames of the
# same moment. Measure: the RMS difference of the two pictures scaled to
# 200 x 150 (ImageMagick's normalised RMSE, 0 same .. 1 opposite), the best
# among the Linux frames within 0.5 s of the screenshot (Wine runs on the
# real clock). It passes at most THRESHOLD, and the same measure must fail,
# for that screenshot: a black screen, the nearest frame of any other scene,
# and the Linux frame made without textures and without meshes wherever those
# differ visibly from the real one.
# usage: pictures.sh WORK MOMENT...   (WORK holds wine-T.png and wine-T.at for
# each moment T, and linux/, notex/ and nomesh/ frames named tSSS.mmm.png)
set -uo pipefail
work="$1"
shift
threshold=0.06

small() {  # small PNG: its 200 x 150 copy, made once
  local out="$work/small/$(echo "$1" | tr / _)"
  [ -f "$out" ] || convert "$1" -resize '200x150!' -depth 8 "$out"
  echo "$out"
}
distance() {
  compare -metric RMSE "$(small "$1")" "$(small "$2")" null: 2>&1 | sed -E 's/.*\(([0-9.e-]+)\).*/\1/'
}
time_of() { basename "$1" .png | sed 's/^t0*//; s/^\./0./'; }
above() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a > b)}'; }
smaller() { awk -v a="$1" -v b="$2" 'BEGIN {print (b == "" || a < b) ? a : b}'; }

mkdir -p "$work/small"
convert -size 800x600 xc:black "$work/black.png"
failed=0
printf '%-8s %-8s %-9s %-8s %-8s %-9s %-9s\n' scene "at (s)" "Wine/Linux" black "other" "no tex" "no mesh"
for t in "$@"; do
  shot="$work/wine-$t.png"
  at=$(cat "$work/wine-$t.at")
  best=""
  nearest=""
  other=""
  for frame in "$work"/linux/t*.png; do
    ft=$(time_of "$frame")
    d=$(distance "$shot" "$frame")
    if awk -v a="$ft" -v b="$at" 'BEGIN {exit !(a - b <= 0.5 && b - a <= 0.5)}'; then
      best=$(smaller "$d" "$best")
      # The Linux frame nearest in time stands for this moment in the controls.
      if [ -z "$nearest" ] || awk -v a="$ft" -v b="$at" -v n="$nearest_t" 'BEGIN {exit !((a - b) ^ 2 < (n - b) ^ 2)}'; then
        nearest="$frame"
        nearest_t="$ft"
      fi
    elif awk -v a="$ft" -v b="$at" 'BEGIN {exit !(a - b > 3 || b - a > 3)}'; then
      other=$(smaller "$d" "$other")
    fi
  done
  black=$(distance "$shot" "$work/black.png")
  row=("$t" "$at" "$best" "$black" "$other")
  ok=1
  above "$best" "$threshold" && ok=0
  for bad in "$black" "$other"; do
    above "$bad" "$threshold" || ok=0
  done
  for control in notex nomesh; do
    damaged="$work/$control/$(basename "$nearest")"
    dc=$(distance "$shot" "$damaged")
    # A scene that shows no texture (no mesh) looks the same without them.
    if above "$(distance "$nearest" "$damaged")" "$threshold"; then
      above "$dc" "$threshold" || ok=0
      row+=("$dc")
    else
      row+=("($dc)")
    fi
  done
  printf '%-8s %-8s %-9s %-8s %-8s %-9s %-9s %s\n' "${row[@]}" "$([ $ok = 1 ] && echo ok || echo FAIL)"
  [ $ok = 1 ] || failed=1
done
echo "pass: Wine/Linux at most $threshold; every other column above it (in brackets: the same as the real frame, no control)"
exit $failed
