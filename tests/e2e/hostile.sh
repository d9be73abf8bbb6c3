#!/usr/bin/env bash
# The capture tool, the generator and the player on a hostile machine or in
# a user's careless hands: one case per way they were once caught making bad
# output while saying it was fine, losing output, or hanging. Each case checks
# the exit status, what was said, and what is left on disk.
#
#   case            what is done                                   what must happen
#   closedstreams   capture with stdin, stdout, stderr closed      every PNG whole, status 0
#   trailerfull     disk fills while ffmpeg writes the MP4 index    status 1, no file at all
#   twovideos       two captures write one video at once           both whole, the last one stays
#   videolost       disk full mid-video; ffmpeg TERMed or KILLed    status 1, why, no file
#   framesfull      --frames on a disk that fills                  status 1, frames 0..k, no gap
#   datagenlost     generator interrupted, or on a full disk       the earlier data set untouched
#   closedpipe      capture and player writing into `| head -1`    not killed, nothing half made
#   signals         a second Ctrl-C at 7680x7680; SIGHUP           130 / 129, whole files kept
#   closedstdout    the player with stdout closed, under X         draws, ends on SIGTERM
#   nodata          capture outside the build folder; --data       status 1 and how to fix it; works
#   containers      --video plain.mkv, x.mov, x.webm, noext        the container of the name, or 2
#   earlierframes   --frames into a folder of an earlier run       refused; --overwrite replaces
#   datagenempty    fjolbar-datagen ""                             status 2, nothing written
#   noglx           the player on an X server without GLX          one line naming GLX and the display
#   sameframe       --at 30,30.0001                                one file, said so, status 0
#   dashname        --video -dash.mp4                              a file named -dash.mp4
#   unknownoption   --bogus, a stray word; --at=30                 "unknown option"; works
#   checkedfirst    --sheet into a missing folder                  refused before the first frame
#   datagenerrors   generator onto a read-only disk                refused at once, path and reason
#   beside          the player started outside the build folder    finds its data set, no message
#   destroyed       the player's window destroyed from outside     ends as a close does, status 0
#   baddisplay      the player with DISPLAY=:987                   the message names :987
#
# The full-disk cases mount a small tmpfs in a mount namespace of their own
# (unshare; as a mapped root when not run as root), so the mount goes with
# the test whatever happens.
# usage: hostile.sh CASE BUILD_DIR   (run in BUILD_DIR, where data/ is)
set -uo pipefail
export LC_ALL=C
case_name="$1"
build="$2"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

case "$case_name" in
trailerfull | videolost | framesfull | datagenlost | datagenerrors)
  if [ -z "${FJOLBAR_OWN_MOUNTS:-}" ]; then
    export FJOLBAR_OWN_MOUNTS=1
    if [ "$(id -u)" = 0 ]; then
      exec unshare -m --propagation private "$0" "$@"
    fi
    exec unshare -rm --propagation private "$0" "$@"
  fi
  ;;
esac

cd "$build" || exit 1
capture="$build/fjolbar-capture"
datagen="$build/tools/datagen/fjolbar-datagen"
work="$(mktemp -d)"
pid=""
xvfb_pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  mountpoint -q "$work/disk" 2>/dev/null && umount "$work/disk"
  rm -rf "$work"
}
trap cleanup EXIT
source "$source_dir/tests/support/script.sh"

# disk KILOBYTES: a tmpfs of that size at $work/disk
disk() {
  mkdir -p "$work/disk"
  mount -t tmpfs -o "size=${1}k" tmpfs "$work/disk" || fail "cannot mount a tmpfs"
}

# leave_free BYTES: fills $work/disk until about that much is free
leave_free() {
  local avail
  avail=$(( $(stat -f -c '%a * %S' "$work/disk") ))
  head -c $(( (avail - $1) / 4096 * 4096 )) /dev/zero >"$work/disk/filler"
}

# nothing_but FOLDER NAMES...: FOLDER holds exactly these names (ls -A)
nothing_but() {
  local folder="$1"
  shift
  [ "$(ls -A "$folder" | tr '\n' ' ')" = "$(printf '%s ' "$@" | sed 's/^ $//')" ] ||
    fail "$folder holds: $(ls -A "$folder" | tr '\n' ' ')"
}

# video_started: ffmpeg has written into the temporary file of v.mp4
video_started() {
  [ -n "$(find "$work" -maxdepth 1 -name '.v.mp4.*' -size +0)" ]
}

# the_demo_log: the player's stderr without the sound library's own noise
the_demo_log() {
  grep -v '^ALSA lib' "$work/err"
}

case "$case_name" in
closedstreams)
  # Long enough for a progress line (one every five seconds into a log),
  # which would go into whatever file took the number 2.
  "$capture" --frames "$work/f" --until 6 2>&-
  status=$?
  [ "$status" = 0 ] || fail "status $status"
  frames_run "$work/f"
  [ "$count" = 361 ] || fail "$count frames, not 361"
  ;;
trailerfull)
  # The size of the whole file and of its index, from a run with room; then
  # room for the media data but not for the index (the index of 1600 tiny
  # frames spans pages, so a page-sized file system cannot fit both).
  args=(--until 1.6 --fps 1000 --size 64x48)
  run "$capture" --video "$work/ref.mp4" "${args[@]}"
  [ "$status" = 0 ] || fail "the reference run failed"
  size=$(stat -c %s "$work/ref.mp4")
  ftyp=$(od -An -tu4 --endian=big -N4 "$work/ref.mp4" | tr -d ' ')
  index=$(od -An -tu4 --endian=big -j "$ftyp" -N4 "$work/ref.mp4" | tr -d ' ')
  [ "$index" -gt 8192 ] || fail "the index of the reference is only $index bytes"
  disk $(( size / 1024 + 256 ))
  leave_free $(( size - index / 2 ))
  run "$capture" --video "$work/disk/x.mp4" "${args[@]}"
  expect 1 "ffmpeg (did not finish|could not write) $work/disk/x.mp4"
  grep -q "wrote" "$work/err" && fail "said it wrote the file"
  nothing_but "$work/disk" filler
  ;;
twovideos)
  for n in 1 2; do
    "$capture" --video "$work/same.mp4" --until 2 >"$work/out$n" 2>"$work/err$n" &
    pids[$n]=$!
  done
  for n in 1 2; do
    wait "${pids[$n]}"
    [ "$?" = 0 ] || fail "capture $n failed: $(cat "$work/err$n")"
    grep -q "wrote $work/same.mp4 (121 frames" "$work/err$n" || fail "capture $n: no summary"
  done
  playable "$work/same.mp4" 121
  nothing_but "$work" decode err1 err2 out1 out2 same.mp4
  ;;
videolost)
  # A disk that fills while frames are piped.
  disk 256
  run "$capture" --video "$work/disk/x.mp4" --until 5 --size 640x360
  expect 1 "No space left on device"
  nothing_but "$work/disk"
  umount "$work/disk" && rmdir "$work/disk"
  # ffmpeg ended from outside, by a TERM it survives long enough to finish a
  # file of its own, and by a KILL.
  for signal in TERM KILL; do
    start "$capture" --video "$work/x.mp4" --until 60
    wait_for pgrep -P "$pid" -x ffmpeg
    sleep 1
    pkill "-$signal" -P "$pid" -x ffmpeg
    finish 30
    case $signal in
    TERM) expect 1 "ffmpeg .*status 255, as it does when a signal stops it" ;;
    KILL) expect 1 "ffmpeg .*killed by signal 9" ;;
    esac
    nothing_but "$work" err out
  done
  ;;
framesfull)
  disk 3072
  run "$capture" --frames "$work/disk/f" --until 10
  expect 1 "cannot write $work/disk/f/[0-9]{6}\.png: No space left on device"
  frames_run "$work/disk/f"
  [ "$count" -gt 0 ] || fail "no frame at all"
  grep -q "wrote" "$work/err" && fail "said it wrote the frames"
  ;;
datagenlost)
  # An earlier data set that must come through untouched.
  disk 16384
  cp -r "$build/data" "$work/disk/data"
  before=$(cd "$work/disk/data" && find . -type f -exec md5sum {} + | sort)
  start "$datagen" "$work/disk/data"
  sleep 1.5
  kill -INT "$pid"
  finish 10
  expect 130 "interrupted; $work/disk/data is as it was"
  [ "$(cd "$work/disk/data" && find . -type f -exec md5sum {} + | sort)" = "$before" ] ||
    fail "the data set changed"
  nothing_but "$work/disk" data
  # No room for a second set beside the first.
  run "$datagen" "$work/disk/data"
  expect 1 "$work/disk/\.data\.[A-Za-z0-9]+/[a-z0-9/_]+\.[a-z0-9]+: No space left on device"
  grep -q "$work/disk/data is as it was" "$work/err" || fail "does not say the data set was kept"
  [ "$(cd "$work/disk/data" && find . -type f -exec md5sum {} + | sort)" = "$before" ] ||
    fail "the data set changed"
  nothing_but "$work/disk" data
  ;;
closedpipe)
  # Past the first progress line (five seconds into a log), which head takes.
  "$capture" --frames "$work/f" --until 6 2>&1 | head -n 1 >/dev/null
  status=${PIPESTATUS[0]}
  [ "$status" = 0 ] || fail "the capture ended with status $status"
  frames_run "$work/f"
  [ "$count" = 361 ] || fail "$count frames, not 361"
  start_xvfb 800x600
  ./fjolbar 2>"$work/err" > >(head -n 1 >"$work/out") &
  pid=$!
  demo_window
  sleep 3
  xdotool key --window "$window" Escape
  finish 10
  [ "$status" = 0 ] || fail "the demo ended with status $status"
  [ "$(cat "$work/out")" = "Loading data/backgrounds/loading.jpg" ] || fail "not the first report line"
  ;;
signals)
  # Ctrl-C twice while 7680 x 7680 pictures are being scaled and written.
  start "$capture" --frames "$work/f" --size 7680x7680 --until 5
  wait_for test -e "$work/f/000000.png"
  kill -INT "$pid"
  sleep 0.2
  kill -INT "$pid"
  finish 30
  expect 130 "interrupted after frame"
  frames_run "$work/f"
  grep -q "holds frames 0 to $((count - 1))" "$work/err" || fail "does not say what the folder holds"
  # SIGHUP: the terminal went away; the video is finished all the same.
  start "$capture" --video "$work/v.mp4" --until 60
  wait_for video_started
  sleep 2
  kill -HUP "$pid"
  finish 30
  expect 129 "holds the [0-9]+ frames captured so far"
  said=$(sed -n 's/.*holds the \([0-9]*\) frames.*/\1/p' "$work/err")
  playable "$work/v.mp4" "$said"
  ;;
closedstdout)
  start_xvfb 800x600
  ./fjolbar >&- 2>"$work/err" &
  pid=$!
  demo_window
  sleep 9  # the logo has faded in
  import -window root "$work/screen.png" || fail "no screenshot"
  [ "$(convert "$work/screen.png" -format '%[fx:maxima>0.2]' info:)" = 1 ] || fail "the screen is black"
  kill -TERM "$pid"
  finish 10
  [ "$status" = 0 ] || fail "SIGTERM ended it with status $status"
  ;;
nodata)
  mkdir "$work/empty"
  cd "$work/empty" || fail "no folder"
  run "$capture" --video v.mp4 --at 1
  expect 1 "no data/ folder in $work/empty: .*--data DIR"
  nothing_but .
  run "$capture" --data "$build/data" --video v.mp4 --until 1 --at 0.5 --out stills
  [ "$status" = 0 ] || fail "--data: status $status"
  [ "$(probe v.mp4 a:0 stream=codec_type)" = audio ] || fail "--data: the video has no sound"
  [ -f stills/t000.500.png ] || fail "--data: no still"
  grep -q "Unable\|cannot" "$work/err" && fail "--data: the demo complained"
  nothing_but . stills v.mp4
  ;;
containers)
  while read -r name format status_wanted; do
    run "$capture" --video "$work/$name" --until 0.5
    [ "$status" = "$status_wanted" ] || fail "$name: status $status"
    if [ "$status_wanted" = 2 ]; then
      grep -q "does not end in .mp4, .mov or .mkv" "$work/err" || fail "$name: unclear refusal"
      [ -e "$work/$name" ] && fail "$name: a file was written"
    else
      found=$(ffprobe -v error -show_entries format=format_name -of default=nw=1:nk=1 "file:$work/$name")
      [[ ",$found," == *",$format,"* ]] || fail "$name is $found, not $format"
      [ "$(probe "$work/$name" v:0 stream=codec_name)" = h264 ] || fail "$name is not H.264"
    fi
  done <<'EOF'
plain.mkv matroska 0
a.mov mov 0
a.MP4 mp4 0
x.webm - 2
noext - 2
EOF
  ;;
earlierframes)
  run "$capture" --frames "$work/st" --until 1
  [ "$status" = 0 ] || fail "first run: status $status"
  before=$(md5sum "$work"/st/* | sort)
  run "$capture" --frames "$work/st" --until 1 --fps 30
  expect 1 "$work/st already holds 61 frames of an earlier run: give --overwrite"
  [ "$(md5sum "$work"/st/* | sort)" = "$before" ] || fail "the earlier frames changed"
  run "$capture" --frames "$work/st" --until 1 --fps 30 --overwrite
  [ "$status" = 0 ] || fail "--overwrite: status $status"
  frames_run "$work/st"
  [ "$count" = 31 ] || fail "--overwrite: $count frames, not 31"
  ;;
datagenempty)
  # As root the fault would write into /: run as nobody, who cannot.
  as_user=()
  if [ "$(id -u)" = 0 ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 777 "$work"
  fi
  cd "$work" || fail "no folder"
  run "${as_user[@]}" "$datagen" ""
  expect 2 "OUTDIR is an empty name"
  nothing_but . err out
  ;;
noglx)
  start_xvfb 800x600 -extension GLX
  run ./fjolbar
  [ "$status" = 1 ] || fail "status $status"
  [ "$(the_demo_log | wc -l)" = 1 ] || fail "not one line: $(cat "$work/err")"
  grep -q "fjolbar: cannot open an OpenGL window on the X display '$DISPLAY': GLX" "$work/err" ||
    fail "does not name GLX and the display"
  ;;
sameframe)
  run "$capture" --at 30,30.0001 --out "$work/s"
  expect 0 "--at 30 and 30.0001 fall on one frame: written once, as $work/s/t030.000.png"
  grep -q "wrote 1 frame to $work/s/" "$work/err" || fail "no summary"
  nothing_but "$work/s" t030.000.png
  ;;
dashname)
  cd "$work" || fail "no folder"
  run "$capture" --data "$build/data" --video -dash.mp4 --until 1
  expect 0 "wrote $work/-dash.mp4 \(61 frames"
  playable ./-dash.mp4 61
  nothing_but . -dash.mp4 decode err out
  ;;
unknownoption)
  while read -r args; do
    # shellcheck disable=SC2086
    run "$capture" $args
    expect 2 "^fjolbar-capture: unknown option '(--bogus|stray|-x|--bogus=2)'$"
  done <<'EOF'
--at 30 --bogus
--at 30 stray
-x --at 30
--bogus=2 --at 30
EOF
  run "$capture" --at=30 --out="$work/s"
  [ "$status" = 0 ] || fail "--at=30: status $status"
  nothing_but "$work/s" t030.000.png
  ;;
checkedfirst)
  run "$capture" --at 30 --out "$work/s" --sheet "$work/missing/sheet.png"
  expect 1 "cannot write in the folder $work/missing: No such file or directory"
  [ -n "$(ls -A "$work/s" 2>/dev/null)" ] && fail "frames were made before the check"
  # The frames' folder is made before the sheet's is tried: it may be the same.
  run "$capture" --at 30 --out "$work/s" --sheet "$work/s/sheet.png"
  [ "$status" = 0 ] || fail "a sheet among its frames: status $status"
  nothing_but "$work/s" sheet.png t030.000.png
  run "$capture" --frames /dev/null/f --until 1
  expect 1 "cannot create the folder /dev/null/f"
  ;;
datagenerrors)
  disk 64
  mount -o remount,ro "$work/disk" || fail "cannot make the disk read-only"
  run "$datagen" "$work/disk/data"
  expect 1 "^fjolbar-datagen: cannot make a folder in $work/disk: Read-only file system$"
  [ -s "$work/out" ] && fail "it went to work before finding the disk read-only"
  ;;
beside)
  start_xvfb 800x600
  cd "$work" || fail "no folder"
  "$build/fjolbar" >"$work/out" 2>"$work/err" &
  pid=$!
  demo_window
  sleep 3
  xdotool key --window "$window" Escape
  finish 10
  [ "$status" = 0 ] || fail "status $status"
  [ -z "$(the_demo_log)" ] || fail "it complained: $(the_demo_log | head -n 3)"
  grep -q "^Loading data/backgrounds/logo.jpg" "$work/out" || fail "it did not load its pictures"
  ;;
destroyed)
  start_xvfb 800x600
  start ./fjolbar
  demo_window
  sleep 2
  xdotool windowclose "$window"
  finish 10
  [ "$status" = 0 ] || fail "status $status"
  grep -q "X Error" "$work/err" && fail "an X error: $(grep -A2 "X Error" "$work/err")"
  ;;
baddisplay)
  DISPLAY=:987 run ./fjolbar
  expect 1 "fjolbar: no display: cannot open the X display ':987'"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
