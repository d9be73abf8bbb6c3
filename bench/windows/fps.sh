#!/usr/bin/env bash
# Frames per second per scene: the Linux build, then the Windows build under
# Wine, one after the other on the same 800 x 600 Xvfb, each over the whole
# timeline. Mesa's HUD counts the frames of either (the same llvmpipe under
# both) and writes the rate once a second from the GL context's creation; the
# demo's first picture report stamps that, its twelfth the clock's start.
# usage: fps.sh BUILD_DIR WINDOWS_BUILD_DIR   (the Linux build holds data/)
set -uo pipefail
build="$1"
windows="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/../../tests/windows/wine-session.sh"
[ -f "$windows/fjolbar.exe" ] || { echo "no $windows/fjolbar.exe: build the windows preset first"; exit 1; }
work="$(mktemp -d)"
trap 'wine_session_end; rm -rf "$work"' EXIT

# run NAME COMMAND...: the demo's output stamped line by line, the HUD's rates
run() {
  local name="$1"
  shift
  mkdir -p "$work/$name.hud"
  (cd "$build" && GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_PERIOD=1 \
     GALLIUM_HUD_DUMP_DIR="$work/$name.hud" timeout -k 5 300 "$@" 2>/dev/null) |
    while IFS= read -r line; do echo "$EPOCHREALTIME $line"; done >"$work/$name"
}

wine_session_start "$windows/wine"
run linux ./fjolbar
run windows wine "$windows/fjolbar.exe"

# The scenes as the capture tool lists them: their names, and their bounds
# (each one's start, then the last one's end).
scenes=$(timeout 60 "$build/fjolbar-capture" --list-moments | awk '$1 == "scene"')
[ -n "$scenes" ] || { echo "no scenes from $build/fjolbar-capture --list-moments"; exit 1; }
bounds=$(awk '{ printf "%s ", $3; end = $4 } END { print end }' <<<"$scenes")
for name in linux windows; do
  [ -s "$work/$name.hud/fps" ] || { echo "no frame rates from Mesa's HUD for $name"; exit 1; }
  # Rate k covers the second that ends k + 1 seconds after the context was made.
  read -r made start < <(awk '/ Loading / {if (!n++) m = $1; if (n == 12) s = $1} END {print m, s}' "$work/$name")
  awk -v bounds="$bounds" -v made="$made" -v start="$start" '
    BEGIN { n = split(bounds, b, " ") }
    { t = made + FNR - 0.5 - start
      for (i = 1; i < n; i++) if (t > b[i] && t < b[i + 1]) { sum[i] += $1; count[i]++ } }
    END { for (i = 1; i < n; i++) printf "%s %.1f\n", i, count[i] ? sum[i] / count[i] : 0 }' \
    "$work/$name.hud/fps" >"$work/$name.fps"
done
printf '%-10s %12s %16s %7s\n' scene "Linux fps" "Windows/Wine fps" ratio
paste "$work/linux.fps" "$work/windows.fps" | while read -r i linux _ windows; do
  scene=$(awk -v i="$i" 'NR == i { print $2 }' <<<"$scenes")
  printf '%-10s %12s %16s %7s\n' "$scene" "$linux" "$windows" \
    "$(awk -v a="$windows" -v b="$linux" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}')"
done
