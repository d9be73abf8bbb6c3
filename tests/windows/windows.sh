#!/usr/bin/env bash
# The Windows build under Wine, each case on an 800 x 600 Xvfb of its own.
# usage: windows.sh CASE BUILD_DIR   (BUILD_DIR: the Linux build, where data/,
# fjolbar-capture and sound_check are; FJOLBAR_WINDOWS_BUILD: the Windows one)
#   units    the unit tests that need no platform layer, and the sound front
#            end's over the test's own platform, pass under Wine too
#   decode   ACM decodes the track from the same frame as the Linux layer
#   escape   Escape ends fjolbar.exe with status 0
#   whole    the release zip, unpacked into an empty folder and started from
#            another one (it takes the data beside itself), plays to its end:
#            status 0, the 12 JPEG reports, no message box; a screenshot in
#            each scene (away from its flashes) matches the Linux frames of
#            that moment;
#            the sound that reached the device (ALSA's file plugin) is the
#            track's, from its start to its end
#   pulse    through a PulseAudio of the test's own, screen and sound recorded
#            on one clock until the 15th flash: the silent gaps once the
#            track started, and each flash against its hit as on Linux (shown,
#            not judged, where other work on the cores broke Wine's sound up)
#   pulseloaded  the same with two busy workers for 20 s mid-run, the sync
#            shown, not judged
# The pulse cases take --goal (figures reported instead of failing on plain
# breakage) and --json FILE (the sync analysis' figures; FILE.gaps.json the
# gaps').
set -uo pipefail
case_name="$1"
build="$2"
shift 2
goal=""
json=""
while [ $# -gt 0 ]; do
  case "$1" in
  --goal) goal=1 ;;
  --json) json="$2"; shift ;;
  esac
  shift
done
windows="${FJOLBAR_WINDOWS_BUILD:?}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ -f "$windows/SKIPPED" ]; then
  echo "skipped: the Windows build was skipped: $(cat "$windows/SKIPPED")"
  exit 77
fi
if [ ! -f "$windows/fjolbar.exe" ]; then
  echo "skipped: no Windows build in $windows (cmake --preset windows && cmake --build --preset windows)"
  exit 77
fi

# The scratch folder $work, fail, end_process, and every process left in
# $pid (the demo), $recorder or $pulse_pid ended on exit.
. "$here/../support/script.sh" "$case_name" "$build"
. "$here/wine-session.sh"
prefix="$windows/wine"
load_pid=""
run_load=0
cleanup_more() {
  [ -n "$load_pid" ] && end_process "$load_pid" TERM
  wine_session_end
  rm -rf "$work"/*-run
  if [ "$exit_status" != 0 ]; then
    # What the case saw stays for a look: build/windows-CASE-failed.
    rm -rf "$build/windows-$case_name-failed"
    mv "$work" "$build/windows-$case_name-failed" && echo "kept in $build/windows-$case_name-failed"
  fi
}
trap 'exit_status=$?; script_cleanup' EXIT

# The demo's message boxes, by their captions, from the demo's own list.
box_captions="^($(sed -nE 's/.*X\([A-Za-z]+, "([^"]+)",.*/\1/p' "$here/../../app/messageboxes.h" | sort -u |
  sed 's/[()]/\\&/g' | paste -sd'|'))$"

# start_demo FOLDER [PROGRAM]: fjolbar.exe of that folder (or PROGRAM), run
# there; each line of its output stamped with the real time it came at (bash's
# own clock, no process started per line, so the stamps hold under load too).
start_demo() {
  (
    (cd "$1" && exec timeout -k 5 240 wine "${2:-./fjolbar.exe}") 2>"$work/err" |
      while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done >"$work/out"
    exit "${PIPESTATUS[0]}"
  ) &
  pid=$!
}

# wait_exit SECONDS: the demo's status in $status, or fail when it does not end
wait_exit() {
  for _ in $(seq $(( $1 * 10 ))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      pid=""
      return 0
    fi
    xdotool search --name "$box_captions" >/dev/null 2>&1 && fail "a message box: $(xdotool search --name "$box_captions" getwindowname %@)"
    sleep 0.1
  done
  fail "the demo did not end within $1 s"
}

# escape_ends_demo: Escape in the demo's window ends it with status 0
escape_ends_demo() {
  demo_window
  xdotool key --window "$window" Escape
  wait_exit 15
  [ "$status" = 0 ] || fail "Escape ended it with status $status"
}

reports() { grep -c '^[0-9.]* Loading ' "$work/out"; }

# The demo's clock starts right after its last picture is reported (and its
# objects, which report nothing, are loaded): clock_start is that report's stamp.
wait_clock_start() {
  for _ in $(seq 600); do
    clock_start=$(awk '/ Loading / {n++} n == 12 && / bpp: / {print $1; exit}' "$work/out")
    [ -n "$clock_start" ] && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      fail "the demo ended while loading, status $?: $(tail -n 3 "$work/err")"
    fi
    sleep 0.05
  done
  fail "the demo did not finish loading in 30 s"
}

now() { date +%s.%N; }

# until_demo_time SECONDS: returns once the demo's clock has run that long;
# fails if the demo ends before
until_demo_time() {
  while [ "$(awk -v a="$(now)" -v b="$clock_start" -v t="$1" 'BEGIN {print (a - b < t) ? 1 : 0}')" = 1 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the demo ended before $1 s: $(tail -n 3 "$work/err")"
    sleep 0.02
  done
}

# One moment in each scene: in the middle half of its slot (the timeline's
# bounds), the farthest from any flash, whose white changes within
# milliseconds of its time and would make the picture a matter of timing.
scene_moments() {
  timeout 60 "$build/fjolbar-capture" --list-moments >"$work/timeline" || return 1
  awk 'FNR == NR { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9.]+$/) flash[n_f++] = $i + 0; next }
    $1 == "scene" { b[n++] = $3; end = $4 }
    END {
      b[n++] = end
      for (i = 0; i + 1 < n; i++) {
        best = -1
        for (t = b[i] + (b[i + 1] - b[i]) / 4; t <= b[i + 1] - (b[i + 1] - b[i]) / 4; t += 0.05) {
          d = 1e9
          for (f = 0; f < n_f; f++) { x = t - flash[f]; if (x < 0) x = -x; if (x < d) d = x }
          if (d > best) { best = d; at = t }
        }
        printf "%.2f\n", at
      }
    }' "$build/data/flashpoints" "$work/timeline"
}

# pulse_run idle|loaded: fjolbar.exe through PulseAudio, recorded from its
# start until the 15th flash (45 s at least) is on screen, then Escape.
pulse_run() {
  source "$here/../support/sound.sh"
  own_sound_session
  start_pulseaudio || fail "no PulseAudio with its null sink after 20 s"
  # A prefix of its own, whose sound goes to the test's PulseAudio.
  wine_session_start "$windows/wine-pulse" pulse
  start_recording || fail "no recording after 10 s: $(tail -n 3 "$work/ffmpeg.log")"
  local flash15 run_for
  flash15=$(sort -g "$build/data/flashpoints" | awk 'NR == 15')
  [ -n "$flash15" ] || fail "data/flashpoints holds fewer than 15 flashes"
  run_for=$(awk -v f="$flash15" 'BEGIN { t = f + 2; print (t < 45 ? 45 : t) }')
  start_demo "$windows"
  wait_clock_start
  if [ "$1" = loaded ]; then
    sleep 15
    timeout -k 5 30 stress-ng --cpu 2 --timeout 20 >/dev/null 2>&1 &
    load_pid=$!
    wait "$load_pid"
    load_pid=""
  fi
  until_demo_time "$run_for"
  read -r run_load _ </proc/loadavg
  escape_ends_demo
  stop_recording || fail "nothing recorded: $(tail -n 3 "$work/ffmpeg.log")"
  recorder=""
}

# pulse_judge idle|loaded: the gaps in the recording and the sync of its flashes
pulse_judge() {
  # Wine keeps 15 ms in the sound server, topped up by threads of its own
  # whose priority a Windows program cannot raise, so a busy machine breaks
  # the sound up whatever the program queues (measured: 14-22 % of the track
  # silent, gaps up to 7 s, with the cores loaded): the test fails on
  # what is plainly broken, a third of the track silent or 10 s at once
  # (sound that stopped); bench_sync reports every gap over 10 ms.
  local limits=(--fail-share 0.33 --fail-longest 10000)
  [ -n "$goal" ] && limits=()
  local broken=""
  /usr/bin/python3 "$here/gaps.py" "$work/recording.nut" "${limits[@]}" --json "$work/gaps.json" ||
    broken="the sound broke up"
  [ -z "$json" ] || cp "$work/gaps.json" "$json.gaps.json"
  # Each flash against its hit as on Linux, failing on plainly broken sync:
  # the median flash past the viewer's window (125 ms late, as the Linux cases
  # judge each flash), or a flash as the Linux cases judge it. waveOut's
  # position under Wine is what Wine took, not what is heard, so the sound
  # comes 90-110 ms after the picture there (bench_sync's goal: 30 ms). Gaps
  # take hits out of the recording (3 of 15 placed with a tenth of the track
  # silent): one flash suffices.
  # Under load Wine's stalls cut the sound into pieces each played late by
  # its own stall (a fifth of the track silent; no second of it matched the
  # track, or one flash in 15): the figures are shown, the gaps judged.
  # A hit heard in a stall of Wine's, or within a second after it (Wine
  # stalls in bursts on a busy machine: 150-480 ms gaps within 2 s, the hit
  # after them 178 ms late), is placed by the stall: shown, not judged.
  # Wine's own buffer behind that position is not ours to see: its size
  # changes within a run on a busy machine (the sound 100 ms late in the first
  # third, 55 ms in the last, with no gap between), so the sound's build-up
  # against the clock is judged at twice the Linux limit there (a track
  # played at a wrong rate passes that within a second).
  limits=(--fail-broken --median-limit 125 --early-limit 90 --buildup-limit 60 --stalls "$work/gaps.json")
  [ -n "$goal" ] && limits=()
  # The same holds for the idle case when other work kept the cores busy
  # (load over 1.5 per core) and Wine's stalls took over 2 % of the track
  # (idle runs have none): the hits are then placed by the stalls, not by us.
  local stalled=""
  if awk -v l="$run_load" -v n="$(nproc)" 'BEGIN {exit !(l > 1.5 * n)}' &&
    ! /usr/bin/python3 -c 'import json, sys; f = json.load(open(sys.argv[1]))
sys.exit(f["silent_ms"] > 0.02 * f["track_s"] * 1000)' "$work/gaps.json"; then
    stalled=1
    echo "(load $run_load: Wine broke the sound up, so its sync is shown, not judged)"
  fi
  if { [ "$1" = loaded ] || [ -n "$stalled" ]; } && [ -z "$goal" ]; then
    /usr/bin/python3 "$here/../sync/analyse.py" "$work/recording.nut" "$build/data" --label "wine$case_name" \
      --goal-median 30 || echo "(the sync under load is shown, not judged)"
  else
    /usr/bin/python3 "$here/../sync/analyse.py" "$work/recording.nut" "$build/data" --label "wine$case_name" \
      --goal-median 30 --min-flashes 1 ${json:+--json "$json"} "${limits[@]}" || broken="${broken:+$broken; }the sync is broken"
  fi
  [ -z "$broken" ] || fail "$broken"
}

# unpack_release: the zip as people get it (what it holds: the release tests),
# unpacked into an empty folder whose name Windows' ANSI calls could not
# spell; the program's folder in $folder.
unpack_release() {
  (cd "$windows" && cpack -B "$work/pack" >"$work/cpack.log" 2>&1) || fail "cpack: $(tail -n 3 "$work/cpack.log")"
  mkdir -p "$work/unpacked/Nedlastinger ø"
  (cd "$work/unpacked/Nedlastinger ø" && cmake -E tar xf "$work"/pack/fjolbar-*-win64.zip) || fail "the zip does not unpack"
  folder=$(ls -d "$work/unpacked/Nedlastinger ø"/fjolbar-*-win64)
  [ -f "$folder/fjolbar.exe" ] || fail "the zip has no fjolbar.exe"
}

# sound_to_file: the Wine session, the decode the layer plays (to compare
# what reaches the device with) in $work/windows.raw, and ALSA's file plugin
# taking what Wine plays into $work/sound.raw, at the pace of a real device.
sound_to_file() {
  wine_session_start "$prefix"
  (cd "$build" && timeout -k 5 120 wine "$windows/decode_track.exe" data/music/velmora.mp3 "$work/windows.raw" >/dev/null) ||
    fail "no ACM decode"
  cat >"$work/.asoundrc" <<ALSA
pcm.!default {
  type file
  slave.pcm "null"
  file "|$build/tests/windows/sound_check pace $work/sound.raw"
  format "raw"
}
ALSA
  export HOME="$work"
}

# screenshots_of_run: the unpacked demo, started from a folder without data/
# (as a shortcut's "Start in" may be), played to its end with a screenshot at
# each of $middles (wine-T.png, and the demo time it was taken at in wine-T.at).
screenshots_of_run() {
  mkdir "$work/elsewhere"
  start_demo "$work/elsewhere" "$folder/fjolbar.exe"
  wait_clock_start
  local t grabbed
  for t in "${middles[@]}"; do
    # ffmpeg takes a few tenths of a second to start; it stamps the grab with the real clock.
    until_demo_time "$(awk -v t="$t" 'BEGIN {print t - 0.3}')"
    grabbed=$(timeout -k 5 20 ffmpeg -hide_banner -nostdin -copyts -use_wallclock_as_timestamps 1 -f x11grab \
                -video_size 800x600 -i "$DISPLAY" -frames:v 1 -vf 'settb=1/1000,showinfo' -y "$work/wine-$t.png" 2>&1 |
              grep -oE ' pts: *[0-9]+' | grep -oE '[0-9]+')
    [ -n "$grabbed" ] || fail "no screenshot at $t s"
    awk -v g="$grabbed" -v s="$clock_start" 'BEGIN {printf "%.3f\n", g / 1000 - s}' >"$work/wine-$t.at"
  done
  wait_exit 60
  [ "$status" = 0 ] || fail "the timeline ended with status $status"
  [ "$(reports)" = 12 ] || fail "$(reports) JPEG reports, not 12"
  wine_session_end
}

# linux_frames: every Linux frame (the capture's 1/60 s) around each
# screenshot, coarser steps letting a fast scene (the spinning spike ball)
# fall between two of them; the best of them again with the textures and
# then the meshes missing.
linux_frames() {
  local times bests="" t control
  times=$("$here/pictures.sh" times "$work" "${middles[@]}")
  (cd "$build" && timeout -k 5 600 ./fjolbar-capture --at "$times" --out "$work/linux" >"$work/capture.log" 2>&1) ||
    fail "fjolbar-capture: $(tail -n 3 "$work/capture.log")"
  "$here/pictures.sh" best "$work" "${middles[@]}" || fail "no Linux frames to compare with"
  for t in "${middles[@]}"; do bests="$bests,$(cat "$work/best-$t")"; done
  for control in notex nomesh; do
    mkdir -p "$work/$control-run"
    cp -r "$build/data" "$work/$control-run/data"
    case $control in
    notex) rm -f "$work/$control-run"/data/textures/* ;;
    nomesh) rm -f "$work/$control-run"/data/objects/* ;;
    esac
    (cd "$work/$control-run" && timeout -k 5 300 "$build/fjolbar-capture" --at "${bests#,}" --out "$work/$control" \
       >"$work/$control.log" 2>&1) || fail "fjolbar-capture without $control: $(tail -n 3 "$work/$control.log")"
  done
}

# keep_pictures: each screenshot beside its best Linux frame, kept for a
# look: build/windows-pictures.
keep_pictures() {
  local t
  rm -rf "$build/windows-pictures"
  mkdir -p "$build/windows-pictures"
  for t in "${middles[@]}"; do
    convert "$work/wine-$t.png" "$work/linux/t$(printf %07.3f "$(cat "$work/best-$t")").png" +append \
      "$build/windows-pictures/$t-wine-linux.png"
  done
}

whole_case() {
  unpack_release
  sound_to_file
  mapfile -t middles < <(scene_moments)
  [ ${#middles[@]} -gt 0 ] || fail "no scene moments from fjolbar-capture --list-moments"
  screenshots_of_run
  linux_frames
  keep_pictures
  local pictures=ok
  "$here/pictures.sh" judge "$work" "${middles[@]}" || pictures=""
  "$build/tests/windows/sound_check" capture "$work/windows.raw" "$work/sound.raw" 145 || fail "sound"
  [ -n "$pictures" ] || fail "the pictures under Wine differ from the Linux ones"
}

case "$case_name" in
units)
  wine_session_start "$prefix"
  timeout -k 5 300 wine "$windows/windows_unit_test.exe" --gtest_brief=1 || fail "unit tests under Wine"
  timeout -k 5 60 wine "$windows/windows_fsound_test.exe" --gtest_brief=1 || fail "the sound front end's tests under Wine"
  ;;
decode)
  wine_session_start "$prefix"
  timeout -k 5 120 wine "$windows/decode_track.exe" data/music/velmora.mp3 "$work/windows.raw" || fail "no ACM decode"
  "$build/tests/windows/sound_check" decode data/music/velmora.mp3 "$work/windows.raw" || fail "decode differs"
  ;;
escape)
  wine_session_start "$prefix"
  start_demo "$windows"
  wait_clock_start
  sleep 3
  escape_ends_demo
  ;;
whole)
  whole_case
  ;;
pulse)
  pulse_run idle
  pulse_judge idle
  ;;
pulseloaded)
  pulse_run loaded
  pulse_judge loaded
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
