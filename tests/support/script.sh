# What the shell tests of the real programs share; sourced first by each,
# run as SCRIPT CASE BUILD_DIR: the case in $case_name, the repository in
# $source_dir, and from here on in $build, where data/ is. Each helper fails
# the test with a message.
case_name="${1:-}"
build="${2:-}"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$build" || exit 1

# Found now: some cases hide PATH from the program they run.
timeout_program="$(command -v timeout)"

# A scratch folder in $work, and on exit every process a case leaves in
# these variables ended by its PID: $pid (the program under test), $box (its
# message box), $recorder (ffmpeg), $stray (a process group), $pulse_pid (a
# sound server, woken first: a case may have stopped it) and $xvfb_pid. A
# script that leaves more defines cleanup_more, run before $work goes.
work="$(mktemp -d)"
pid=""
box=""
recorder=""
stray=""
pulse_pid=""
xvfb_pid=""

# end_process PID [SIGNAL]: sends SIGNAL (KILL unless named), KILL after 5 s
# if the process is still there, and reaps it once it is gone (10 s at most)
end_process() {
  local n
  kill -"${2:-KILL}" "$1" 2>/dev/null || return 0
  for n in $(seq 100); do
    kill -0 "$1" 2>/dev/null || break
    [ "$n" = 50 ] && kill -9 "$1" 2>/dev/null
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null || wait "$1" 2>/dev/null
  return 0
}

script_cleanup() {
  local p
  for p in "$pid" "$box" "$recorder"; do
    [ -n "$p" ] && end_process "$p"
  done
  [ -n "$stray" ] && kill -9 -- "-$stray" 2>/dev/null
  if [ -n "$pulse_pid" ]; then
    kill -CONT "$pulse_pid" 2>/dev/null
    end_process "$pulse_pid"
  fi
  [ -n "$xvfb_pid" ] && end_process "$xvfb_pid" TERM
  declare -F cleanup_more >/dev/null && cleanup_more
  rm -rf "$work"
}
trap script_cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -f "$work/err" ] && sed 's/^/  stderr: /' "$work/err" | tail -5
  exit 1
}

# run PROGRAM ARGS...: its status in $status, its streams in $work/out and $work/err
run() {
  "$timeout_program" -k 5 600 "$@" >"$work/out" 2>"$work/err"
  status=$?
}

# start PROGRAM ARGS...: in the background, its pid in $pid
start() {
  "$@" >"$work/out" 2>"$work/err" &
  pid=$!
}

# finish SECONDS: waits for $pid; its status in $status, or fails when it runs on
finish() {
  for _ in $(seq $(( $1 * 10 ))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "still running after $1 s"
  wait "$pid"
  status=$?
  pid=""
}

# wait_for TEST...: until the test holds, for at most 60 s, while $pid runs
wait_for() {
  for _ in $(seq 600); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail "it ended before: $*"
    sleep 0.1
  done
  fail "timed out waiting for: $*"
}

# expect STATUS PATTERN: the last run ended with STATUS and said PATTERN (grep -E) on stderr
expect() {
  [ "$status" = "$1" ] || fail "status $status, not $1"
  grep -qE -- "$2" "$work/err" || fail "no message matching '$2'"
}

# video_started: ffmpeg has written into the temporary file of $work/v.mp4
video_started() {
  [ -n "$(find "$work" -maxdepth 1 -name '.v.mp4.*' -size +0)" ]
}

probe() {  # probe FILE STREAM ENTRY: one value from ffprobe
  ffprobe -v error -select_streams "$2" -show_entries "$3" -of default=nw=1:nk=1 "file:$1" | head -n 1
}

# playable FILE FRAMES: the video decodes without a complaint and has FRAMES frames
playable() {
  ffmpeg -v error -i "file:$1" -f null - 2>"$work/decode" || fail "$1 does not decode"
  [ -s "$work/decode" ] && fail "decoding $1 complains: $(head -n 2 "$work/decode")"
  local frames
  frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
           -of default=nw=1:nk=1 "file:$1")
  [ "$frames" = "$2" ] || fail "$1 has $frames frames, not $2"
}

# frames_run DIR: DIR holds 000000.png to some N without a gap, each whole, and
# nothing else; how many in $count
frames_run() {
  count=$(ls -A "$1" | wc -l)
  # (printf with no numbers would still print one name)
  [ "$(ls -A "$1" | tr '\n' ' ')" = "$([ "$count" = 0 ] || printf '%06d.png ' $(seq 0 $((count - 1))))" ] ||
    fail "$1 is not frames 0 to $((count - 1)) alone: $(ls -A "$1" | grep -v '^[0-9]*\.png$' | head -n 3)"
  # Decoded through, not just their headers: a file can be whole at its start.
  if [ "$count" -gt 0 ]; then
    ffmpeg -v error -i "$1/%06d.png" -f null - 2>"$work/decode"
    [ -s "$work/decode" ] && fail "a frame in $1 does not decode: $(head -n 2 "$work/decode")"
  fi
  return 0
}

start_xvfb() {  # start_xvfb WIDTHxHEIGHT [XVFB OPTIONS...]: DISPLAY set, pid in $xvfb_pid
  local size="$1"
  shift
  # Xvfb picks a free display itself and names it once it is ready, so that
  # tests running side by side never reach for the same one. Without -noreset
  # the server resets when the readiness probe leaves, and a program that
  # connects during that reset is refused.
  Xvfb -displayfd 1 -screen 0 "${size}x24" -nolisten tcp -noreset "$@" >"$work/.display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do
    if [ -s "$work/.display" ]; then
      export DISPLAY=":$(head -n 1 "$work/.display")"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    sleep 0.1
  done
  fail "no Xvfb"
}

# escape_ends_it: Escape in the demo's $window ends $pid with status 0
escape_ends_it() {
  xdotool key --window "$window" Escape
  finish 10
  [ "$status" = 0 ] || fail "Escape ended it with status $status"
}

# demo_window: the demo's window id, once it is there
demo_window() {
  window=$(timeout 30 xdotool search --sync --name '^2468 fjolbar$' | head -n 1)
  [ -n "$window" ] || fail "no window titled '2468 fjolbar'"
}
