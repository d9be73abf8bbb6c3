#!/usr/bin/env bash
# Frames per second per scene: the Linux build, then the Windows build under
# Wine, one after the other on the same 800 x 600 Xvfb, each over the whole
# timeline. Mesa counts the buffer swaps of either (LIBGL_SHOW_FPS: a line a
# second); each line goes to the scene its second falls in.
# usage: fps.sh BUILD_DIR WINDOWS_BUILD_DIR   (the Linux build holds data/)
set -uo pipefail
build="$1"
windows="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
timeline="$here/../../app/timeline.h"
. "$here/../../tests/windows/wine-session.sh"
[ -f "$windows/fjolbar.exe" ] || { echo "no $windows/fjolbar.exe: build the windows preset first"; exit 1; }
work="$(mktemp -d)"
trap 'wine_session_end; rm -rf "$work"' EXIT
export LIBGL_SHOW_FPS=1

# run NAME COMMAND...: each line of its output with the real time it came at
run() {
  local name="$1"
  shift
  (cd "$build" && timeout -k 5 300 "$@" 2>/dev/null) |
    while IFS= read -r line; do echo "$(date +%s.%N) $line"; done >"$work/$name"
}

wine_session_start "$windows/wine"
run linux ./fjolbar
run windows wine "$windows/fjolbar.exe"

# Scene bounds in demo time, from the timeline's list.
bounds=$(awk -F'[(,)]' '/X\(k(IntroStart|SpheresStart|TunnelStart|BarrelsStart|GreetingsStart|RoomStart|TimelineEnd),/ {
  printf "%s ", $3 + 0 }' "$timeline")
for name in linux windows; do
  # The clock starts right after the 12th picture's report; a line at demo time
  # t reports the second before it.
  awk -v bounds="$bounds" '
    BEGIN { n = split(bounds, b, " ") }
    /Loading / { if (++loads == 12) start = $1 }
    start && /FPS = / { t = $1 - start - 0.5; fps = $NF + 0
      for (i = 1; i < n; i++) if (t > b[i] && t < b[i + 1]) { sum[i] += fps; count[i]++ } }
    END { for (i = 1; i < n; i++) printf "%s %.1f\n", i, count[i] ? sum[i] / count[i] : 0 }' "$work/$name" >"$work/$name.fps"
done
printf '%-10s %12s %16s %7s\n' scene "Linux fps" "Windows/Wine fps" ratio
paste "$work/linux.fps" "$work/windows.fps" | while read -r i linux _ windows; do
  scene=$(echo intro spheres tunnel barrels greetings room | cut -d' ' -f"$i")
  printf '%-10s %12s %16s %7s\n' "$scene" "$linux" "$windows" \
    "$(awk -v a="$windows" -v b="$linux" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}')"
done
