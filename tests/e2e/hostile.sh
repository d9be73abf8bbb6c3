#!/usr/bin/env bash
# The capture tool, the generator and the player on a hostile machine or in
# a user's careless hands: one case per way a program could make bad output
# while saying it was fine, lose output, or hang. Each case checks the exit
# status, what was said, and what is left on disk.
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
#   datagenowned    generator onto user files, ., a link, build/   refused, untouched; an empty folder,
#                                                                  its own set, an older set replaced
#   stuckchild      INT, TERM, HUP with ffmpeg or ffprobe stuck    over within seconds, nothing hidden left
#   killedbefore    a run SIGKILLed, then the next in that place   its part and TMPDIR folder removed
#   wrongdata       --data of an empty folder, of build/; no /proc  refused naming what is missing; argv read
#   outputsfirst    --video a folder, a long name, another's file  refused before the first frame, and why
#   limits          ulimit -f, ulimit -v, a deleted working folder one line, status 1, no parts left
#   sheetclash      --sheet named as a frame of the same run       refused, nothing written
#   narrow          progress on a terminal 40 columns wide         every redraw fits the width
#
# The full-disk cases mount a small tmpfs (wrongdata one over /proc) in a
# mount namespace of their own (unshare; as a mapped root when not run as
# root), so the mount goes with the test whatever happens.
# usage: hostile.sh CASE BUILD_DIR   (run in BUILD_DIR, where data/ is)
set -uo pipefail
export LC_ALL=C

case "$1" in
trailerfull | videolost | framesfull | datagenlost | datagenerrors | wrongdata)
  if [ -z "${FJOLBAR_OWN_MOUNTS:-}" ]; then
    export FJOLBAR_OWN_MOUNTS=1
    if [ "$(id -u)" = 0 ]; then
      exec unshare -m --propagation private "$0" "$@"
    fi
    exec unshare -rm --propagation private "$0" "$@"
  fi
  ;;
esac

source "$(dirname "${BASH_SOURCE[0]}")/../support/script.sh"
capture="$build/fjolbar-capture"
datagen="$build/tools/datagen/fjolbar-datagen"
# $stray: the process group of a child that may outlive a failed case.
cleanup_more() {
  mountpoint -q "$work/disk" 2>/dev/null && umount "$work/disk"
}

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
  escape_ends_it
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
  escape_ends_it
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
datagenowned)
  # Refused, each touching nothing: a folder of the user's own, the working
  # folder, a link to a folder (its target would be emptied), the folder
  # above a data set (build typed for build/data).
  mkdir -p "$work/mine/docs" "$work/build/data"
  echo notes >"$work/mine/docs/notes.txt"
  ln -s mine "$work/link"
  cp -r "$build/data/." "$work/build/data"
  echo cache >"$work/build/CMakeCache.txt"
  listing() { (cd "$work" && find mine link build -exec ls -ld --time-style=+%s {} + | sort); }
  before=$(listing)
  while read -r outdir said; do
    (cd "$work/mine" && run "$datagen" "$outdir" && echo "$status" >"$work/status")
    status=$(cat "$work/status")
    expect 1 "^fjolbar-datagen: $said; nothing was changed$"
  done <<EOF
$work/mine $work/mine holds files that are not a data set: docs/
. $work/mine holds files that are not a data set: docs/
$work/link $work/link is a symbolic link, not a data set
$work/build $work/build holds files that are not a data set: CMakeCache.txt, data/
EOF
  [ "$(listing)" = "$before" ] || fail "a refused folder changed"
  nothing_but "$work" build err link mine out status
  # Replaced: an empty folder (its mode kept), then the set it now holds with
  # a file its marker says an older run wrote; and a set made before there
  # was a marker, as build/data of an older checkout is.
  mkdir "$work/empty"
  chmod 750 "$work/empty"
  run "$datagen" "$work/empty"
  [ "$status" = 0 ] || fail "an empty folder: status $status"
  [ "$(stat -c %a "$work/empty")" = 750 ] || fail "mode $(stat -c %a "$work/empty"), not 750"
  echo textures/old.jpg >>"$work/empty/.fjolbar-datagen"
  touch "$work/empty/textures/old.jpg"
  run "$datagen" "$work/empty"
  [ "$status" = 0 ] || fail "its own set: status $status"
  [ -e "$work/empty/textures/old.jpg" ] && fail "the older run's file stayed"
  rm -f "$work/build/CMakeCache.txt" "$work/build/data/.fjolbar-datagen"
  touch "$work/build/data/.generated"
  run "$datagen" "$work/build/data"
  [ "$status" = 0 ] || fail "a set without the marker: status $status"
  [ -f "$work/build/data/.fjolbar-datagen" ] || fail "no marker written"
  ;;
stuckchild)
  # An ffmpeg that reads nothing, then an ffprobe that never answers, both
  # deaf to signals: each stop ends the capture and them.
  mkdir "$work/bin"
  printf '#!/bin/sh\ntrap "" INT TERM HUP\nwhile :; do sleep 1; done\n' >"$work/bin/stuck"
  chmod +x "$work/bin/stuck"
  ln -s "$(command -v ffprobe)" "$work/bin/ffprobe"
  ln -s stuck "$work/bin/ffmpeg"
  started() { pgrep -P "$pid" -f "$work/bin/$1" >/dev/null; }
  for signal in INT TERM HUP; do
    PATH="$work/bin:$PATH" start "$capture" --video "$work/v.mp4" --until 30
    wait_for started ffmpeg
    child=$(pgrep -P "$pid" -f "$work/bin/ffmpeg")
    stray=$child
    sleep 1  # the pipe is full
    kill "-$signal" "$pid"
    finish 4
    expect 1 "ffmpeg .*did not finish within [0-9.]+ s of the stop, and was ended"
    kill -0 "$child" 2>/dev/null && fail "$signal: ffmpeg outlived the capture"
    stray=""
    nothing_but "$work" bin err out
  done
  rm "$work/bin/ffmpeg" "$work/bin/ffprobe"
  ln -s "$(command -v ffmpeg)" "$work/bin/ffmpeg"
  ln -s stuck "$work/bin/ffprobe"
  PATH="$work/bin:$PATH" start "$capture" --video "$work/v.mp4" --until 0.5
  wait_for started ffprobe
  stray=$(pgrep -P "$pid" -f "$work/bin/ffprobe")
  kill -TERM "$pid"
  finish 4
  expect 1 "ffprobe did not finish within [0-9.]+ s of the stop, and was ended"
  kill -0 "$stray" 2>/dev/null && fail "ffprobe outlived the capture"
  stray=""
  nothing_but "$work" bin err out
  ;;
killedbefore)
  # A run with --data killed with its ffmpeg leaves its part and its working
  # folder; the next run in that place removes them, but not the part of a
  # run still going (this shell's).
  mkdir "$work/tmp"
  export TMPDIR="$work/tmp"
  start "$capture" --data "$build/data" --video "$work/v.mp4" --until 60
  wait_for video_started
  kill -9 "$pid" $(pgrep -P "$pid" -x ffmpeg)
  wait "$pid" 2>/dev/null
  pid=""
  [ -n "$(ls -A "$work/tmp")" ] || fail "the killed run left no working folder to find"
  touch "$work/.v.mp4.$$-0.part"
  run "$capture" --data "$build/data" --video "$work/v.mp4" --until 0.5
  [ "$status" = 0 ] || fail "the next run: status $status"
  nothing_but "$work" ".v.mp4.$$-0.part" err out tmp v.mp4
  nothing_but "$work/tmp"
  ;;
wrongdata)
  mkdir -p "$work/empty" "$work/here/data"
  while read -r where args; do
    # shellcheck disable=SC2086
    (cd "$work/$where" && run "$capture" $args --video "$work/v.mp4" --at 1 && echo "$status" >"$work/status")
    status=$(cat "$work/status")
    expect 1 "is not a data set: it lacks [0-9]+ of the [0-9]+ files the demo reads \(data/flashpoints, "
    [ -e "$work/v.mp4" ] && fail "$args: a video was written"
  done <<EOF
empty --data $work/empty
empty --data $build
here
EOF
  grep -q "$work/here/data is not a data set: it lacks" "$work/err" || fail "does not name the folder"
  # A set with files missing is still shown, as the pictures' control runs
  # without textures need; the demo names what it lacks.
  cp -r "$build/data" "$work/notex"
  rm "$work/notex/textures/"*
  run "$capture" --data "$work/notex" --at 1 --out "$work/s"
  [ "$status" = 0 ] || fail "a set without textures: status $status"
  grep -q "Unable to open data/textures/" "$work/err" || fail "the missing textures are not named"
  rm -r "$work/s"
  # The options come from the command line, not from /proc.
  mount -t tmpfs tmpfs /proc || fail "cannot hide /proc"
  run "$capture" --data "$work/empty" --at 1 --out "$work/s"
  expect 1 "$work/empty is not a data set"
  (cd "$work/empty" && run "$capture" --data "$build/data" --at 1 --out "$work/s" && echo "$status" >"$work/status")
  [ "$(cat "$work/status")" = 0 ] || fail "--data without /proc: $(cat "$work/err")"
  nothing_but "$work/s" t001.000.png
  ;;
outputsfirst)
  mkdir "$work/v.mp4"
  long="$(printf 'v%.0s' $(seq 246)).mp4"
  # Work no machine finishes in seconds, so a refusal after it shows.
  long_run=(--fps 1000 --until 149)
  while read -r video said; do
    start "$capture" --video "$video" "${long_run[@]}"
    finish 30
    expect 1 "^fjolbar-capture: cannot write $said"
  done <<EOF
$work/v.mp4 $work/v.mp4: Is a directory$
$work/$long $work/$long: the name is too long to be written first under a temporary name \([0-9]+ characters at most here\)
EOF
  # A still's name taken by a folder.
  mkdir -p "$work/s/t030.000.png"
  run "$capture" --at 30 --out "$work/s"
  expect 1 "^fjolbar-capture: cannot write $work/s/t030.000.png: Is a directory$"
  nothing_but "$work" err out s v.mp4
  # Another user's file in a sticky folder, which the rename at the end
  # could not replace (as root this takes nobody to try).
  if [ "$(id -u)" = 0 ]; then
    mkdir -m 1777 "$work/sticky"
    chmod 755 "$work"
    touch "$work/sticky/v.mp4"
    start setpriv --reuid=65534 --regid=65534 --clear-groups "$capture" --video "$work/sticky/v.mp4" \
      "${long_run[@]}"
    finish 30
    expect 1 "cannot replace $work/sticky/v.mp4: Operation not permitted"
    nothing_but "$work/sticky" v.mp4
  fi
  ;;
limits)
  # A file-size limit: the write fails and says so; no part is left.
  for program in capture datagen; do
    if [ "$program" = capture ]; then args=("$capture" --video "$work/v.mp4" --until 3)
    else args=("$datagen" "$work/d"); fi
    (ulimit -f 200 && run "${args[@]}" && echo "$status" >"$work/status")
    status=$(cat "$work/status")
    expect 1 "File too large"
    nothing_but "$work" err out status
  done
  # Too little memory for a 7680 x 7680 frame, enough for the renderer.
  (ulimit -v 800000 && run "$capture" --frames "$work/f" --size 7680x7680 --until 1 &&
    echo "$status" >"$work/status")
  status=$(cat "$work/status")
  expect 1 "out of memory"
  [ "$(grep -c . "$work/err")" = 1 ] || fail "not one line: $(cat "$work/err")"
  frames_run "$work/f"
  # The working folder deleted under each program.
  for program in capture datagen; do
    if [ "$program" = capture ]; then args=("$capture" --data "$build/data" --at 1 --out "$work/s")
    else args=("$datagen" d); fi
    mkdir "$work/gone"
    (cd "$work/gone" && rmdir "$work/gone" && run "${args[@]}" && echo "$status" >"$work/status")
    status=$(cat "$work/status")
    [ "$status" = 1 ] || fail "$program: status $status"
    [ "$(grep -c . "$work/err")" = 1 ] || fail "$program: not one line: $(cat "$work/err")"
    grep -q "No such file or directory" "$work/err" || fail "$program: does not say why"
  done
  nothing_but "$work" err f out status
  ;;
sheetclash)
  while IFS='|' read -r sheet said args; do
    # shellcheck disable=SC2086
    run "$capture" $args --sheet "$work/$sheet"
    expect 1 "^fjolbar-capture: --sheet $work/$sheet is the name of $said this run writes"
    [ -n "$(find "$work" -name '*.png')" ] && fail "$sheet: pictures were written"
  done <<EOF
s/t060.000.png|the frame at 60 s|--at 30,60 --out $work/s
f/000002.png|a frame of --frames|--at 1 --out $work/f --frames $work/f --until 1
EOF
  ;;
narrow)
  # script gives the capture a terminal; every redraw of the line must fit.
  timeout 120 script -qfec "stty cols 40; '$capture' --frames '$work/f' --until 2" "$work/typescript" >/dev/null
  status=$?
  [ "$status" = 0 ] || fail "status $status"
  tr '\r' '\n' <"$work/typescript" | sed 's/\x1b\[K//' | grep "left" >"$work/lines"
  [ -s "$work/lines" ] || fail "no progress line"
  awk 'length($0) >= 40 { print; bad = 1 } END { exit bad }' "$work/lines" || fail "a line wider than 39"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
