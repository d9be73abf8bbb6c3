#!/usr/bin/env bash
# Picture and sound together on a real desktop: the real fjolbar under Xvfb,
# playing through a real sound server (PulseAudio, or PipeWire with WirePlumber
# and pipewire-pulse) that this script starts in a throwaway runtime folder
# with a null sink, idle or with the cores loaded for 20 s mid-run, or with the
# demo drawing some 20-25 frames a second. One ffmpeg
# process records the screen and the sink's monitor on one clock; analyse.py
# sets each flash against its drum hit. Also: its method on the capture
# tool's video, which is exact by construction, and the player on a machine
# without any sound device.
# usage: sync.sh CASE BUILD_DIR [--demo PROGRAM] [--json FILE] [--goal]
#   cases: pulseaudio pipewire pulseloaded pipewireloaded pulseslow method nocard
#   --goal  report the tighter goals instead of failing on plain breakage
# FJOLBAR_SYNC_KEEP=DIR keeps each case's recording there as CASE.nut (or
# CASE.mp4), to look at the flashes again with analyse.py.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
case_name="$1"
build="$2"
shift 2
demo="./fjolbar"
json=""
mode="--fail-broken"
while [ $# -gt 0 ]; do
  case "$1" in
  --demo) demo="$2"; shift ;;
  --json) json="$2"; shift ;;
  --goal) mode="" ;;
  esac
  shift
done
cd "$build" || exit 1
work="$(mktemp -d /tmp/fjolbar-sync-XXXXXX)"
started=()  # every process this script starts, ended by PID, last first

cleanup() {
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill "${started[i]}" 2>/dev/null
    for _ in $(seq 30); do kill -0 "${started[i]}" 2>/dev/null || break; sleep 0.1; done
    kill -9 "${started[i]}" 2>/dev/null
  done
  wait 2>/dev/null
  keep_recording
  rm -rf "$work"
}
keep_recording() {
  [ -n "${FJOLBAR_SYNC_KEEP:-}" ] || return 0
  local f
  for f in "$work/recording.nut" "$work/capture.mp4"; do
    [ -s "$f" ] || continue
    mkdir -p "$FJOLBAR_SYNC_KEEP" && cp "$f" "$FJOLBAR_SYNC_KEEP/$case_name.${f##*.}.part" &&
      mv "$FJOLBAR_SYNC_KEEP/$case_name.${f##*.}.part" "$FJOLBAR_SYNC_KEEP/$case_name.${f##*.}" ||
      echo "sync: could not keep $f in $FJOLBAR_SYNC_KEEP"
  done
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

source "$here/../support/sound.sh"
# A desktop of its own: nothing of the caller's session is reached.
own_sound_session

# The 15th flash, and 45 s at least, must be on screen before Escape.
flash15=$(sort -g data/flashpoints | awk 'NR == 15')
[ -n "$flash15" ] || fail "data/flashpoints holds fewer than 15 flashes"
run_for=$(awk -v f="$flash15" 'BEGIN { t = f + 2; print (t < 45 ? 45 : t) }')

wait_for() {  # wait_for SECONDS WHAT COMMAND...
  local seconds="$1" what="$2"
  shift 2
  for _ in $(seq $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "no $what after $seconds s"
}

start_xvfb() {  # start_xvfb [SIZE]: 800x600 unless named
  for n in $(seq 160 199); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${1:-800x600}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    local pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      if xdpyinfo >/dev/null 2>&1; then
        started+=("$pid")
        return 0
      fi
      sleep 0.1
    done
    kill "$pid" 2>/dev/null
  done
  fail "no Xvfb"
}

# The demo's window. Searching by name walks every window, and one that SDL
# makes and drops while it starts fails the walk: so, again until found.
find_window() {
  for _ in $(seq 600); do
    window=$(xdotool search --name '^2468 fjolbar$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before its window showed: $(head -n 5 "$work/err")"
    sleep 0.1
  done
  fail "no window titled '2468 fjolbar'"
}

start_server_pulseaudio() {
  start_pulseaudio
  local ready=$?
  started+=("$pulse_pid")
  [ "$ready" = 0 ] || fail "no PulseAudio with its null sink after 20 s"
}

start_server_pipewire() {
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --nofork --nopidfile --nosyslog \
    >"$work/dbus.log" 2>&1 &
  started+=($!)
  wait_for 10 "session bus" test -S "$XDG_RUNTIME_DIR/bus"
  pipewire >"$work/server.log" 2>&1 &
  started+=($!)
  wait_for 10 "PipeWire" test -S "$XDG_RUNTIME_DIR/pipewire-0"
  wireplumber >"$work/wireplumber.log" 2>&1 &
  started+=($!)
  pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 &
  started+=($!)
  wait_for 20 "pipewire-pulse" pactl info
  pactl load-module module-null-sink sink_name=sync rate=44100 channels=2 >/dev/null ||
    fail "pipewire-pulse made no null sink"
  wait_for 20 "PipeWire's null sink" has_sink
  pactl set-default-sink sync
}

record() {
  start_recording
  local ready=$?
  started+=("$recorder")
  [ "$ready" = 0 ] || fail "no recording after 10 s"
}

stop_record() {
  stop_recording || fail "nothing recorded: $(tail -n 3 "$work/ffmpeg.log")"
}

# More busy processes than there are cores, as a busy desktop has.
start_load() {
  load=()
  for _ in $(seq $(($(nproc) + 1))); do
    (while :; do :; done) &
    load+=($!)
    started+=($!)
  done
}

stop_load() { kill "${load[@]}" 2>/dev/null; }

# The demo's clock starts once the loading is over: the last picture's report.
last_picture=$(timeout 60 tests/fjolbar_list_data_files | awk '$1 == "Jpeg" { path = $3 } END { print path }')
[ -n "$last_picture" ] || fail "no picture from tests/fjolbar_list_data_files"

# play LOADED: the demo from start-up until Escape, recorded.
play() {
  "$demo" >"$work/out" 2>"$work/err" &
  demo_pid=$!
  started+=("$demo_pid")
  find_window
  wait_for 60 "report of $last_picture" grep -q "^Loading $last_picture" "$work/out"
  local t0
  t0=$(date +%s.%N)
  if [ "$1" = loaded ]; then
    sleep 15
    start_load
    sleep 20
    stop_load
  fi
  sleep "$(awk -v r="$run_for" -v t0="$t0" -v now="$(date +%s.%N)" 'BEGIN { s = r + 2 - (now - t0); print (s > 0 ? s : 0) }')"
  xdotool key --window "$window" Escape
  for _ in $(seq 100); do kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$demo_pid" 2>/dev/null && fail "Escape did not end the demo"
  wait "$demo_pid"
  local status=$?
  [ "$status" = 0 ] || fail "the demo ended with status $status: $(cat "$work/err")"
  # The sound server's and sound library's chatter has no place on stderr.
  [ ! -s "$work/err" ] || fail "the demo wrote to stderr: $(head -n 5 "$work/err")"
}

analyse() {  # analyse FILE LABEL ARGS...
  local file="$1" label="$2"
  shift 2
  /usr/bin/python3 "$here/analyse.py" "$file" data --label "$label" ${json:+--json "$json"} "$@"
}

# The software renderer's picture itself comes late on a busy machine:
# measured, 50-130 ms behind its clock under load, and missing some flashes'
# white frames altogether, while the sound, recorded alone under load, stayed
# within 0.1 ms of its due time. So every case fails on sound that builds up
# against the clock and on any flash whose sound comes 125 ms after its
# picture; with the machine to itself (the cases run alone) the sound may come
# at most 90 ms ahead of a flash, and 45 ms at the median flash; under load,
# 125 ms at the median. The tighter goals are bench_sync's.
server_case() {  # server_case SERVER LOADED [SCREEN [MIN_FLASHES]]
  start_xvfb "${3:-}"
  "start_server_$1"
  record
  play "$2"
  stop_record
  local early=(--early-limit 90 --median-early-limit 45)
  [ "$2" = loaded ] && early=(--early-limit inf --median-early-limit 125)
  analyse "$work/recording.nut" "$case_name" --min-flashes "${4:-8}" $mode "${early[@]}"
}

case "$case_name" in
pulseaudio)
  server_case pulseaudio idle
  ;;
pipewire)
  server_case pipewire idle
  ;;
pulseloaded)
  server_case pulseaudio loaded
  ;;
pulseslow)
  # Mesa's software renderer on one thread, and a 3200 x 2400 screen that the
  # demo's picture is scaled to fill: some 20 frames a second (13-21
  # measured on a busy machine, 18-38 at 2400 x 1800), where the picture is
  # seen some 50 ms after the clock was read. Frames that long miss a flash
  # in five, and on a busy machine (frames of 100 ms) one in two: 3 flashes
  # suffice.
  export LP_NUM_THREADS=1
  server_case pulseaudio idle 3200x2400 3
  ;;
pipewireloaded)
  server_case pipewire loaded
  ;;
method)
  ./fjolbar-capture --video "$work/capture.mp4" --until "$run_for" --size 160x120 >/dev/null 2>"$work/err" ||
    fail "the capture failed: $(tail -n 3 "$work/err")"
  analyse "$work/capture.mp4" method --min-flashes 12 --exact 5 --stamped
  ;;
nocard)
  # No server, no card: the demo runs silent and says nothing about sound.
  start_xvfb
  "$demo" >"$work/out" 2>"$work/err" &
  demo_pid=$!
  started+=("$demo_pid")
  find_window
  wait_for 60 "report of $last_picture" grep -q "^Loading $last_picture" "$work/out"
  sleep 2
  xdotool key --window "$window" Escape
  for _ in $(seq 100); do kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$demo_pid"
  status=$?
  [ "$status" = 0 ] || fail "status $status"
  [ ! -s "$work/err" ] || fail "stderr without a sound device: $(head -n 8 "$work/err")"
  echo "silent, and nothing on stderr"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
