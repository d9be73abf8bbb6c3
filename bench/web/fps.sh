#!/usr/bin/env bash
# Frames per second per scene: the Linux build on an 800 x 600 Xvfb (Mesa's
# HUD counts its frames once a second), then the page in headless chromium
# (WebGL in SwiftShader; the page counts the frames it shows), one after the
# other, each over the whole timeline on the real clock.
# usage: fps.sh BUILD_DIR WEB_BUILD_DIR   (the Linux build holds data/)
set -uo pipefail
build="$1"
web="$2"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
[ -f "$web/site/fjolbar.wasm" ] || { echo "no $web/site: build the web preset first"; exit 1; }
work="$(mktemp -d)"
xvfb_pid=""
drive_group=""
cleanup() {
  [ -n "$drive_group" ] && kill -9 -- "-$drive_group" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

scenes=$(timeout 60 "$build/fjolbar-capture" --list-moments | awk '$1 == "scene"')
[ -n "$scenes" ] || { echo "no scenes from $build/fjolbar-capture --list-moments"; exit 1; }
bounds=$(awk '{ printf "%s ", $3; end = $4 } END { print end }' <<<"$scenes")

# The Linux build: rate k covers the second that ends k + 1 s after the GL
# context was made; the demo's first picture report stamps that, its twelfth
# the clock's start.
Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp -noreset >"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -n 1 "$work/display")"
mkdir "$work/hud"
(cd "$build" && DISPLAY="$display" GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_PERIOD=1 GALLIUM_HUD_DUMP_DIR="$work/hud" \
   timeout -k 5 300 ./fjolbar 2>/dev/null) | while IFS= read -r line; do echo "$EPOCHREALTIME $line"; done >"$work/linux"
[ -s "$work/hud/fps" ] || { echo "no frame rates from Mesa's HUD"; exit 1; }
read -r made start < <(awk '/ Loading / {if (!n++) m = $1; if (n == 12) s = $1} END {print m, s}' "$work/linux")
awk -v made="$made" -v start="$start" '{ printf "%.1f %s\n", made + FNR - 0.5 - start, $1 }' "$work/hud/fps" \
  >"$work/linux.rates"
kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""

# The page: frames shown in each second of the demo's clock.
setsid node "$source_dir/tests/web/drive.js" whole "$web/site" "$work" >"$work/drive.log" 2>&1 &
drive_group=$!
wait "$drive_group" || { echo "the page: $(tail -n 3 "$work/drive.log")"; exit 1; }
drive_group=""

# per_scene RATES: "TIME FPS" lines averaged over each scene
per_scene() {
  awk -v bounds="$bounds" 'BEGIN { n = split(bounds, b, " ") }
    { for (i = 1; i < n; i++) if ($1 > b[i] && $1 < b[i + 1]) { sum[i] += $2; count[i]++ } }
    END { for (i = 1; i < n; i++) printf "%s %.1f\n", i, count[i] ? sum[i] / count[i] : 0 }' "$1"
}
per_scene "$work/linux.rates" >"$work/linux.fps"
per_scene "$work/fps" >"$work/web.fps"
printf '%-10s %10s %10s %7s\n' scene "Linux fps" "web fps" ratio
paste "$work/linux.fps" "$work/web.fps" | while read -r i linux _ webfps; do
  scene=$(awk -v i="$i" 'NR == i { print $2 }' <<<"$scenes")
  printf '%-10s %10s %10s %7s\n' "$scene" "$linux" "$webfps" \
    "$(awk -v a="$webfps" -v b="$linux" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}')"
done
