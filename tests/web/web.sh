#!/usr/bin/env bash
# The browser build (build-web/site, in FJOLBAR_WEB_BUILD) in Debian's
# chromium, driven by puppeteer-core (drive.js) over tools/serve on
# 127.0.0.1, against this build's capture tool and sound check. Skipped
# (status 77) when the web build was not made.
#   frames   frames on the virtual clock at 24 moments, four in each scene, each
#            within 40 dB PSNR of fjolbar-capture's frame; black, another scene
#            and the picture without its textures all fall short of it
#   whole    the whole demo on the real clock to its end: its sound is the
#            track from its start, decoded where the Linux layer has it, and
#            lasts its length; frames a second by scene on the standard output
#   sync     the demo on an 800 x 600 screen in full screen, its sound through
#            a PulseAudio null sink, both recorded by one ffmpeg: each flash
#            against its drum hit, as the Linux player's sync cases measure
#            it; bench_sync reports the goals (web.sh sync BUILD_DIR --goal
#            --json F)
#   escape   Escape ends the demo with status 0 and the end screen
#   missing  a missing texture: the demo's message box names it, and after OK
#            the demo goes on to its end
#   nowebgl  a browser without WebGL: the page says so
#   nosound  a browser without Web Audio: the demo plays silent to its end
source "$(dirname "${BASH_SOURCE[0]}")/../support/script.sh"
json=""
# What fails it is plainly broken sync (the sound timed to the browser's next
# animation frame only came 57 ms ahead at the median flash; measured: 11-20
# ms). Software WebGL draws the heavy scenes at 15-30 frames a second, each
# frame seen one to two frames later than the intro's: a flash there may
# come up to 110 ms after its hit, the sound's delay following the picture's
# at 1 ms a second (its build-up against the clock 13-27 ms), and frames of
# 50-70 ms miss a flash in four.
limits=(--fail-broken --min-flashes 6 --early-limit 125 --median-early-limit 45 --buildup-limit 60)
shift 2
while [ $# -gt 0 ]; do
  case "$1" in
  --json) json="$2"; shift ;;
  --goal) limits=() ;;
  esac
  shift
done

site="${FJOLBAR_WEB_BUILD:-$source_dir/build-web}/site"
[ -f "$site/fjolbar.wasm" ] || { echo "SKIP: no web build in $site"; exit 77; }
[ -d "$source_dir/tests/web/node_modules/puppeteer-core" ] ||
  fail "no puppeteer-core: FJOLBAR_TESTS=ON tools/setup installs it"
command -v chromium >/dev/null || fail "no chromium: FJOLBAR_TESTS=ON tools/setup installs it"

# drive ARGS...: drive.js in a process group of its own ($stray), so that the
# browser goes with it whatever happens; its status in $status.
drive() {
  # The browser keeps its caches in a home of the test's own, not the user's.
  [ -d "$work/home" ] || mkdir -m 700 "$work/home"
  HOME="$work/home" setsid node "$source_dir/tests/web/drive.js" "$@" >"$work/out" 2>"$work/err" &
  stray=$!
  wait "$stray"
  status=$?
  kill -9 -- "-$stray" 2>/dev/null
  stray=""
}

# psnr A B: the PSNR of two pictures in dB (100 for identical ones)
psnr() {
  local value
  value=$(compare -metric PSNR "$1" "$2" null: 2>&1)
  case "$value" in
    inf) echo 100 ;;
    *) echo "$value" ;;
  esac
}

# to_png DIR: each DIR/*.rgba (800 x 600, bottom row first) as DIR/*.png
to_png() {
  local f
  for f in "$1"/*.rgba; do
    convert -size 800x600 -depth 8 "rgba:$f" -flip -alpha off "${f%.rgba}.png" || fail "$f"
  done
}

# Four moments in each scene, from the capture tool's own list of them.
moments() {
  "$build/fjolbar-capture" --list-moments |
    awk '$1 == "scene" { for (i = 0; i < 4; ++i) printf "%.3f\n", $3 + ($4 - $3) * (i + 0.5) / 4 }'
}

case "$case_name" in
frames)
  mapfile -t times < <(moments)
  [ "${#times[@]}" -ge 20 ] || fail "only ${#times[@]} moments"
  list=$(IFS=,; echo "${times[*]}")
  run "$build/fjolbar-capture" --at "$list" --out "$work/native"
  [ "$status" = 0 ] || fail "fjolbar-capture: status $status"
  mkdir "$work/web" "$work/bare"
  drive frames "$site" "$work/web" "" "$list"
  [ "$status" = 0 ] || fail "the page: $(tail -n 3 "$work/err")"
  drive frames "$site" "$work/bare" "textures=off" "$list"
  [ "$status" = 0 ] || fail "the page without textures: $(tail -n 3 "$work/err")"
  to_png "$work/web"
  to_png "$work/bare"
  convert -size 800x600 xc:black "$work/black.png"
  n=${#times[@]}
  for i in "${!times[@]}"; do
    name=t$(printf '%07.3f' "${times[$i]}")
    other=t$(printf '%07.3f' "${times[$(( (i + 4) % n ))]}")
    native="$work/native/$name.png"
    web=$(psnr "$work/web/$name.png" "$native")
    black=$(psnr "$work/black.png" "$native")
    scene=$(psnr "$work/web/$other.png" "$native")
    bare=$(psnr "$work/bare/$name.png" "$native")
    printf '%8s s  web %6.2f dB  controls: black %6.2f, another scene %6.2f, no textures %6.2f\n' \
      "${times[$i]}" "$web" "$black" "$scene" "$bare"
    awk -v v="$web" 'BEGIN { exit !(v >= 40) }' || fail "${times[$i]} s: $web dB against the capture"
    for control in "$black" "$scene" "$bare"; do
      awk -v v="$control" 'BEGIN { exit !(v < 40) }' || fail "${times[$i]} s: a control reaches $control dB"
    done
  done
  ;;
whole)
  drive whole "$site" "$work"
  [ "$status" = 0 ] || fail "the page: $(tail -n 3 "$work/err")"
  # The browser's decode starts where the Linux layer's does...
  "$build/tests/windows/sound_check" decode data/music/velmora.mp3 "$work/decode.raw" ||
    fail "the browser decodes the track elsewhere than the Linux layer"
  # ...and what the page played is that track from its start to its end.
  "$build/tests/windows/sound_check" capture "$work/decode.raw" "$work/sound.raw" 145 || fail "sound"
  "$build/fjolbar-capture" --list-moments | awk -v fps="$work/fps" '
    $1 == "scene" { name[++n] = $2; from[n] = $3; to[n] = $4 }
    END {
      while ((getline line < fps) > 0) {
        split(line, f, " ")
        for (i = 1; i <= n; ++i) if (f[1] > from[i] && f[1] <= to[i]) { sum[i] += f[2]; count[i]++ }
      }
      for (i = 1; i <= n; ++i) if (count[i]) printf "%-10s %5.1f frames/s\n", name[i], sum[i] / count[i]
    }'
  ;;
sync)
  source "$source_dir/tests/support/sound.sh"
  own_sound_session
  start_xvfb 800x600
  start_pulseaudio || fail "no PulseAudio with its null sink after 20 s"
  start_recording || fail "no recording after 10 s"
  # Up to the 15th flash, and 45 s at least, as the Linux player's cases.
  flash15=$(sort -g data/flashpoints | awk 'NR == 15')
  [ -n "$flash15" ] || fail "data/flashpoints holds fewer than 15 flashes"
  seconds=$(awk -v f="$flash15" 'BEGIN { t = f + 2; print (t < 45 ? 45 : t) }')
  drive sync "$site" "$seconds"
  [ "$status" = 0 ] || fail "the page: $(tail -n 3 "$work/err")"
  cat "$work/out"
  stop_recording || fail "nothing recorded: $(tail -n 3 "$work/ffmpeg.log")"
  recorder=""
  # On a busy machine software WebGL draws some 10 frames a second: a flash
  # is then one frame in three at most and the run shows nothing of the sync
  # (measured beside two busy workers: one flash seen in 15). Under 25 frames
  # a second the case is skipped, saying so; a quiet machine draws 45-60.
  shown=$(awk '/frames shown$/ { print $1 }' "$work/out")
  if awk -v n="$shown" -v s="$seconds" 'BEGIN { exit !(n / s < 25) }'; then
    echo "SKIP: the page drew $shown frames in $seconds s, too few to see its flashes: the machine is busy"
    exit 77
  fi
  # FJOLBAR_SYNC_KEEP=DIR keeps the recording, as the Linux player's cases do.
  [ -z "${FJOLBAR_SYNC_KEEP:-}" ] || { mkdir -p "$FJOLBAR_SYNC_KEEP" && cp "$work/recording.nut" "$FJOLBAR_SYNC_KEEP/web.nut"; }
  /usr/bin/python3 "$source_dir/tests/sync/analyse.py" "$work/recording.nut" data --label web \
    ${json:+--json "$json"} "${limits[@]}" || fail "sound and picture apart"
  ;;
escape)
  drive escape "$site"
  [ "$status" = 0 ] || fail "$(tail -n 3 "$work/err")"
  ;;
missing)
  drive missing "$site" data/textures/tunnel.jpg
  [ "$status" = 0 ] || fail "$(tail -n 3 "$work/err")"
  ;;
nowebgl)
  drive nowebgl "$site"
  [ "$status" = 0 ] || fail "$(tail -n 3 "$work/err")"
  ;;
nosound)
  drive nosound "$site"
  [ "$status" = 0 ] || fail "$(tail -n 3 "$work/err")"
  ;;
*)
  echo "usage: web.sh CASE BUILD_DIR"
  exit 2
  ;;
esac
echo "PASS"
