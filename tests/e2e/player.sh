#!/usr/bin/env bash
# The player against a sound server that hangs or dies, its message boxes
# when it is stopped or killed, and a GL too old for it: one case each.
#
#   case          what is done                                     what must happen
#   frozenserver  the sound server stopped (SIGSTOP) all along     waits 3 s at most, says it plays silent;
#                 Escape, a close or SIGTERM on the loading screen  each ends it, status 0
#   serverlost    the sound server killed mid-run, started again   said both times; the track plays on
#                                                                  where the demo's clock is
#   boxgone       SIGKILL, SIGTERM, SIGINT with a box up           the box goes too; 0 after TERM and INT
#   oldgl         an OpenGL 1.0; a 2.0                             named too old, status 1; 2.0 runs it
#
# Each case has a runtime folder of its own: the sound server it starts (or
# none) is the only one the player can reach.
# usage: player.sh CASE BUILD_DIR   (run in BUILD_DIR, where data/ is)
set -uo pipefail
export LC_ALL=C
source "$(dirname "${BASH_SOURCE[0]}")/../support/script.sh"
tools="$build/tests/e2e"
source "$source_dir/tests/support/sound.sh"
own_sound_session

# The last picture the demo loads, and the box that says one is missing.
last_picture=$(timeout 60 tests/fjolbar_list_data_files | awk '$1 == "Jpeg" { path = $3 } END { print path }')
[ -n "$last_picture" ] || fail "no picture from tests/fjolbar_list_data_files"
box_caption() {  # box_caption ID: the caption of the message box ID
  grep -o "X($1, *\"[^\"]*\"" "$source_dir/app/messageboxes.h" | sed 's/.*"\(.*\)"/\1/'
}

loaded() { grep -q "^Loading $last_picture" "$work/out"; }

# box_window CAPTION: the id of the window of that title, if any
box_window() {
  xwininfo -root -tree | awk -v name="\"$1\":" '$2 == name {print $1; exit}'
}
box_up() { [ -n "$(box_window "$1")" ]; }

case "$case_name" in
frozenserver)
  start_pulseaudio || fail "no PulseAudio"
  kill -STOP "$pulse_pid"
  start_xvfb 800x600
  start ./fjolbar
  demo_window
  # Loaded within 30 s: the player gives up on a server that does not answer.
  for _ in $(seq 300); do loaded && break; sleep 0.1; done
  loaded || fail "still loading after 30 s"
  grep -q "^fjolbar: the sound server .* does not answer; the demo plays silent$" "$work/err" ||
    fail "it did not say the server does not answer"
  escape_ends_it
  # Asked to stop while it waits for the server: it stops.
  for stop in key close term; do
    start ./fjolbar
    demo_window
    case "$stop" in
    key) xdotool key --window "$window" Escape ;;
    close) "$tools/close_window" "$window" ;;
    term) kill -TERM "$pid" ;;
    esac
    finish 15
    [ "$status" = 0 ] || fail "$stop on the loading screen ended it with status $status"
  done
  ;;
serverlost)
  start_pulseaudio || fail "no PulseAudio"
  start_xvfb 800x600
  start ./fjolbar
  demo_window
  wait_for loaded
  t0=$(date +%s.%N)  # the clock starts with the track, just after this
  # Where the track stands against the wall clock, before and after: the
  # same, since the sound follows the demo's clock. Judged by the sound
  # alone, which keeps to its time on a loaded machine, where the software
  # renderer's picture does not.
  hear() {  # hear FILE: five seconds of the sink
    start_sound_recording "$1" || fail "no recording"
    sleep 5
    stop_recording "$1" || fail "nothing recorded: $(tail -n 3 "$work/ffmpeg.log")"
    recorder=""
  }
  origin() {  # origin FILE GUESS: the wall-clock time of the track's first sample
    /usr/bin/python3 "$source_dir/tests/e2e/track_origin.py" "$1" data "$2" >"$work/origin" ||
      fail "$1: not the track near its time"
    read -r found windows <"$work/origin"
    echo "$1: the track's first sample due at $found ($windows windows found)"
  }
  hear "$work/before.nut"
  origin "$work/before.nut" "$t0"
  before=$found
  kill -9 "$pulse_pid"
  wait "$pulse_pid" 2>/dev/null
  wait_for grep -q "^fjolbar: lost the sound server .*; trying to reach it again$" "$work/err"
  start_pulseaudio || fail "no PulseAudio the second time"
  wait_for grep -q "^fjolbar: reached the sound server .* again; the track plays on$" "$work/err"
  sleep 1  # the stream's first second may resume once more as the server's readings settle
  hear "$work/after.nut"
  origin "$work/after.nut" "$before"
  # A track resumed where it stopped would be a second or more late; one not
  # resumed, silent.
  awk -v a="$found" -v b="$before" 'BEGIN { d = a - b; exit !(d < 0.25 && d > -0.25) }' ||
    fail "the track resumed $(awk -v a="$found" -v b="$before" 'BEGIN { print a - b }') s off where it was due"
  kill -0 "$pid" || fail "the demo ended early"
  escape_ends_it
  [ "$(wc -l <"$work/err")" = 2 ] || fail "more than the two lines: $(cat "$work/err")"
  ;;
boxgone)
  # A data set without its last picture: its box shows at the end of loading.
  cp -rs "$build/data" "$work/data" || fail "no data set"
  rm "$work/$last_picture"
  caption=$(box_caption JpegNotOpened)
  start_xvfb 800x600
  cd "$work" || fail "no folder"
  for stop in KILL TERM INT; do
    # A script's background job ignores SIGINT; a player started from a
    # terminal does not.
    start env --default-signal=INT "$build/fjolbar"
    wait_for box_up "$caption"
    box=$(pgrep -P "$pid")
    [ -n "$box" ] || fail "the box has no process of its own"
    kill -"$stop" "$pid"
    finish 10
    case "$stop" in
    KILL) [ "$status" = 137 ] || fail "SIGKILL: status $status" ;;
    *) [ "$status" = 0 ] || fail "SIG$stop with a box up: status $status, not 0 as at any other time" ;;
    esac
    for _ in $(seq 50); do kill -0 "$box" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$box" 2>/dev/null && fail "SIG$stop: the box's process outlived the demo"
    box_up "$caption" && fail "SIG$stop: the box is still on the screen"
    box=""
  done
  ;;
oldgl)
  start_xvfb 800x600
  MESA_GL_VERSION_OVERRIDE=1.0 start ./fjolbar
  # The demo's own box follows: OK on it ends the run.
  caption=$(box_caption NoContext)
  wait_for box_up "$caption"
  "$tools/close_window" "$(box_window "$caption")"
  finish 10
  [ "$status" = 1 ] || fail "status $status"
  the_line="fjolbar: the OpenGL of the X display '$DISPLAY' is too old for the demo: version 1.0 .*, not 1.1 or later"
  grep -v '^ALSA lib' "$work/err" | head -n 1 | grep -qx "$the_line" || fail "it did not name the old GL first"
  grep -q "no display" "$work/err" && fail "it said no display"
  # Older than SDL asks for by default, yet all the demo needs.
  MESA_GL_VERSION_OVERRIDE=2.0 start ./fjolbar
  demo_window
  wait_for loaded
  xdotool key --window "$window" Escape
  finish 10
  [ "$status" = 0 ] || fail "GL 2.0: status $status"
  [ -z "$(grep -v '^ALSA lib' "$work/err")" ] || fail "GL 2.0: it complained"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
