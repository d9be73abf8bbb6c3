#!/usr/bin/env bash
# End-to-end checks of the real binaries: fjolbar under Xvfb driven with
# xdotool, without any display, and fjolbar-capture.
# usage: e2e.sh CASE BUILD_DIR   (run in BUILD_DIR, where data/ is)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/script.sh"
tools="$build/tests/e2e"

start_demo() {
  ./fjolbar >"$work/out" 2>"$work/err" &
  pid=$!
  demo_window
}

geometry_of() {  # prints W H of the window
  xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'
}

case "$case_name" in
window)
  start_xvfb 800x600
  start_demo
  read -r w h < <(geometry_of "$window")
  [ "$w $h" = "800 600" ] || fail "window is $w x $h, not 800 x 600"
  xprop -id "$window" WM_CLASS | grep -q '"openglclass"' || fail "class is not openglclass: $(xprop -id "$window" WM_CLASS)"
  [ "$(xdotool search --name '^2468 fjolbar$' | wc -l)" = 1 ] || fail "more than one window"
  sleep 2
  escape_ends_it
  ;;
letterbox)
  start_xvfb 1280x720
  start_demo
  read -r w h < <(geometry_of "$window")
  [ "$w $h" = "1280 720" ] || fail "window is $w x $h, not the whole 1280 x 720 screen"
  # The logo has faded in by 8 s; the picture must sit between two black bars.
  sleep 9
  import -window root "$work/screen.png" || fail "no screenshot"
  kill -0 "$pid" || fail "the demo ended early"
  read -r bx by bw bh < <(convert "$work/screen.png" -threshold 1% -format '%@' info: |
                          sed -E 's/([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)/\3 \4 \1 \2/')
  echo "picture bounding box: x $bx y $by, $bw x $bh"
  [ "$bx" -ge 159 ] && [ $(( bx + bw )) -le 1121 ] || fail "picture outside 160..1120"
  [ "$bw" -ge 900 ] || fail "picture only $bw wide"
  cp "$work/screen.png" "$build/e2e-letterbox.png"
  escape_ends_it
  ;;
close)
  start_xvfb 800x600
  start_demo
  sleep 2
  "$tools/close_window" "$window" || fail "could not ask the window to close"
  finish 10
  [ "$status" = 0 ] || fail "closing ended it with status $status"
  ;;
signal)
  start_xvfb 800x600
  start_demo
  sleep 2
  kill -TERM "$pid"
  finish 10
  [ "$status" = 0 ] || fail "SIGTERM ended it with status $status"
  ;;
whole)
  # Soak: the whole timeline to its end, the resident memory sampled every
  # second from the first frame (the loading is over when the last picture's
  # report is out). The GL driver compiles for what it draws the first time,
  # so the memory rises in a few steps as new scenes and shapes appear; a leak
  # would make it rise steadily instead. So: it rises at no more than one
  # sample in six, and not at all over the finale's glow, the last 24 s,
  # which every frame draws the same way and which comes after everything else.
  start_xvfb 800x600
  start_demo
  t0=""
  for _ in $(seq 200); do
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    [ -n "$rss" ] || break
    now=$(date +%s.%N)
    [ -z "$t0" ] && grep -q "^Loading data/backgrounds/jente.jpg" "$work/out" && t0=$now
    [ -n "$t0" ] && echo "$(awk -v a="$now" -v b="$t0" 'BEGIN {print a - b}') $rss" >>"$work/rss"
    sleep 1
  done
  finish 10
  [ "$status" = 0 ] || fail "the timeline ended with status $status"
  read -r span samples first peak rises glow < <(awk '
    NR == 1 {first = $2}
    NR > 1 && $2 > last {rises++}
    $1 >= 125 {if (!g++) gs = $2; if ($2 - gs > glow) glow = $2 - gs}
    $2 > peak {peak = $2}
    {last = $2; span = $1}
    END {printf "%d %d %d %d %d %d\n", span, NR, first, peak, rises, glow}' "$work/rss")
  echo "resident memory: $first kB at the first frame, at most $peak kB; rose at $rises of $samples samples, by $glow kB over the glow"
  [ "$span" -ge 145 ] || fail "samples cover only $span s of a 150 s timeline"
  [ $((rises * 6)) -le "$samples" ] || fail "resident memory rose at $rises of $samples samples"
  [ "$glow" = 0 ] || fail "resident memory grew by $glow kB over the finale's glow"
  ;;
nodisplay)
  env -u DISPLAY -u WAYLAND_DISPLAY timeout -k 5 30 ./fjolbar >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 1 ] || fail "status $status without a display, not 1"
  grep -q "Unable to get displaysettings" "$work/err" || fail "no clear error: $(cat "$work/err")"
  cat "$work/err"
  ;;
capture)
  for run in a b; do
    timeout -k 5 300 ./fjolbar-capture --at 0.5,30,75.25 --out "$work/$run" || fail "capture failed"
  done
  for f in t000.500.png t030.000.png t075.250.png; do
    [ -f "$work/a/$f" ] || fail "no $f"
    [ "$(identify -format '%w %h' "$work/a/$f")" = "800 600" ] || fail "$f is not 800 x 600"
    cmp -s "$work/a/$f" "$work/b/$f" || fail "$f differs between two runs"
  done
  [ "$(ls "$work/a" | wc -l)" = 3 ] || fail "unexpected files: $(ls "$work/a")"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
