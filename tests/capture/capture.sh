#!/usr/bin/env bash
# fjolbar-capture as its users run it: the files it writes, checked with
# ffprobe, ffmpeg and ImageMagick; stopping it; and how it fails.
# usage: capture.sh CASE BUILD_DIR   (run in BUILD_DIR, where data/ is)
set -uo pipefail
case_name="$1"
build="$2"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$build" || exit 1
capture="$build/fjolbar-capture"
timeout="$(command -v timeout)"  # found now: some cases hide PATH from the capture
work="$(mktemp -d)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; [ -f "$work/err" ] && sed 's/^/  stderr: /' "$work/err" | tail -5; exit 1; }

# run ARGS...: the capture's status in $status, its streams in $work/out and $work/err
run() {
  "$timeout" -k 5 600 "$capture" "$@" >"$work/out" 2>"$work/err"
  status=$?
}

probe() {  # probe FILE STREAM ENTRY: one value from ffprobe
  ffprobe -v error -select_streams "$2" -show_entries "$3" -of default=nw=1:nk=1 "$1" | head -n 1
}

# start ARGS...: the capture in the background, pid in $pid
start() {
  "$capture" "$@" >"$work/out" 2>"$work/err" &
  pid=$!
}

# stop_with SIGNAL: sends it and waits; status in $status
stop_with() {
  kill "-$1" "$pid"
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "still running 30 s after SIG$1"
  wait "$pid"
  status=$?
  pid=""
}

# wait_for TEST...: until the test holds, for at most 60 s
wait_for() {
  for _ in $(seq 600); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail "the capture ended before it could be stopped"
    sleep 0.1
  done
  fail "timed out waiting for: $*"
}

pixels_equal() {  # pixels_equal A B: same size and every pixel the same
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]
}

case "$case_name" in
help)
  run --help
  [ "$status" = 0 ] || fail "--help ended with status $status"
  [ -s "$work/err" ] && fail "--help wrote to stderr"
  for option in --video --lossless --frames --at --out --sheet --until --fps --size --verbose --help; do
    grep -q -- "$option" "$work/out" || fail "--help does not mention $option"
    grep -q -- "fjolbar-capture.*$option\|$option.*fjolbar-capture\|^| \`$option" "$source_dir/README.md" ||
      fail "the README has no example of $option"
  done
  run --fps 29.97 --video x.mp4
  [ "$status" = 2 ] || fail "a bad option ended with status $status"
  grep -q "60000/1001" "$work/err" || fail "no hint at the ratio form"
  ;;
mp4)
  run --video "$work/a.mp4" --until 3 --size 640x360
  [ "$status" = 0 ] || fail "status $status"
  [ -s "$work/out" ] && fail "the demo's JPEG report reached stdout: $(head -n 2 "$work/out")"
  grep -q "wrote $work/a.mp4 (181 frames" "$work/err" || fail "no summary"
  [ "$(probe "$work/a.mp4" v:0 stream=codec_name)" = h264 ] || fail "not H.264"
  [ "$(probe "$work/a.mp4" v:0 stream=pix_fmt)" = yuv420p ] || fail "not 4:2:0"
  [ "$(probe "$work/a.mp4" v:0 stream=width)x$(probe "$work/a.mp4" v:0 stream=height)" = 640x360 ] ||
    fail "not 640 x 360"
  [ "$(probe "$work/a.mp4" v:0 stream=r_frame_rate)" = 60/1 ] || fail "not 60 fps"
  [ "$(probe "$work/a.mp4" v:0 stream=nb_frames)" = 181 ] || fail "not 181 frames"
  [ "$(probe "$work/a.mp4" v:0 stream=color_space)" = bt709 ] || fail "colours not tagged"
  [ "$(probe "$work/a.mp4" a:0 stream=codec_name)" = aac ] || fail "no AAC track"
  [ "$(probe "$work/a.mp4" a:0 stream=bit_rate)" -ge 190000 ] || fail "AAC under 192 kb/s"
  # Fast start: the index comes before the media data.
  moov=$(grep -obUa moov "$work/a.mp4" | head -n 1 | cut -d: -f1)
  mdat=$(grep -obUa mdat "$work/a.mp4" | head -n 1 | cut -d: -f1)
  [ -n "$moov" ] && [ -n "$mdat" ] && [ "$moov" -lt "$mdat" ] || fail "moov at $moov is not before mdat at $mdat"
  run --at 0.1 --out "$work/v" --verbose
  [ "$status" = 0 ] || fail "status $status"
  grep -q "^Loading data/backgrounds/loading.jpg" "$work/out" || fail "--verbose hides the JPEG report"
  grep -q "where the time went" "$work/err" || fail "--verbose gives no times"
  ;;
lossless)
  # One run writes the archive and every frame: they must be the same pixels.
  run --video "$work/a.mkv" --lossless --frames "$work/f" --until 1
  [ "$status" = 0 ] || fail "status $status"
  [ "$(probe "$work/a.mkv" v:0 stream=codec_name)" = ffv1 ] || fail "not FFV1"
  [ "$(probe "$work/a.mkv" a:0 stream=codec_name)" = flac ] || fail "not FLAC"
  ffprobe -v error -show_entries format=format_name -of default=nw=1:nk=1 "$work/a.mkv" | grep -q matroska ||
    fail "not Matroska"
  for k in 0 30 60; do
    ffmpeg -v error -i "$work/a.mkv" -vf "select=eq(n\,$k)" -frames:v 1 "$work/k$k.png" || fail "frame $k does not decode"
    pixels_equal "$work/k$k.png" "$work/f/$(printf %06d $k).png" || fail "frame $k differs from its PNG"
  done
  ;;
frames)
  run --frames "$work/f" --until 0.5 --fps 30000/1001
  [ "$status" = 0 ] || fail "status $status"
  # 14 x 1001 / 30000 = 0.467 s; frame 15 would be 0.5005 s.
  [ "$(ls -A "$work/f" | tr '\n' ' ')" = "$(printf '%06d.png ' $(seq 0 14))" ] ||
    fail "unexpected files: $(ls -A "$work/f" | tr '\n' ' ')"
  [ "$(identify -format '%w %h' "$work/f/000012.png")" = "800 600" ] || fail "not 800 x 600"
  run --at 0.4004 --fps 30000/1001 --out "$work/at"
  [ "$status" = 0 ] || fail "status $status"
  cmp -s "$work/at/t000.400.png" "$work/f/000012.png" || fail "--at 0.4004 is not frame 12"
  ;;
skipped)
  # Frames --at does not need are not drawn; the ones it writes must be the
  # very frames a run that draws everything writes, in every scene.
  run --frames "$work/all" --fps 2 --until 147
  [ "$status" = 0 ] || fail "status $status"
  times="12,30,50,75,95,110,125,140,146.5"
  run --at "$times" --fps 2 --out "$work/at"
  [ "$status" = 0 ] || fail "status $status"
  for t in ${times//,/ }; do
    at=$(printf 't%07.3f.png' "$t")
    frame=$(printf '%06d.png' "$(awk "BEGIN { printf \"%d\", $t * 2 + 0.5 }")")
    cmp -s "$work/at/$at" "$work/all/$frame" || fail "$at differs from $frame"
  done
  ;;
size)
  run --at 12 --size 640x360 --out "$work/s"
  [ "$status" = 0 ] || fail "status $status"
  picture="$work/s/t012.000.png"
  [ "$(identify -format '%w %h' "$picture")" = "640 360" ] || fail "not 640 x 360"
  for bar in 80x360+0+0 80x360+560+0; do
    [ "$(convert "$picture" -crop "$bar" -format '%[fx:maxima]' info:)" = 0 ] || fail "bar $bar not black"
  done
  for edge in 1x360+80+0 1x360+559+0; do
    [ "$(convert "$picture" -crop "$edge" -format '%[fx:maxima>0.05]' info:)" = 1 ] || fail "no picture at $edge"
  done
  ;;
interrupt)
  start --video "$work/v.mp4" --until 60
  wait_for test -s "$work/v.mp4"
  sleep 1
  stop_with INT
  [ "$status" = 130 ] || fail "Ctrl-C ended it with status $status, not 130"
  grep -q "interrupted" "$work/err" || fail "it does not say it was interrupted"
  grep -q "holds the .* frames captured so far" "$work/err" || fail "it does not say what the video holds"
  ffmpeg -v error -i "$work/v.mp4" -f null - 2>"$work/decode" || fail "the video does not decode"
  [ -s "$work/decode" ] && fail "decoding the video complains: $(head -n 2 "$work/decode")"
  said=$(sed -n 's/.*holds the \([0-9]*\) frames.*/\1/p' "$work/err")
  decoded=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
            -of default=nw=1:nk=1 "$work/v.mp4")
  [ "$said" -ge 1 ] && [ "$decoded" = "$said" ] || fail "it says $said frames, the video has $decoded"

  start --frames "$work/f" --until 60
  wait_for test -e "$work/f/000010.png"
  stop_with TERM
  [ "$status" = 143 ] || fail "SIGTERM ended it with status $status, not 143"
  count=$(ls "$work/f" | wc -l)
  [ "$(ls -A "$work/f" | tr '\n' ' ')" = "$(printf '%06d.png ' $(seq 0 $((count - 1))))" ] ||
    fail "not frames 0 to $((count - 1)) alone: $(ls -A "$work/f" | grep -v '^[0-9]*\.png$' | head -n 3)"
  identify "$work"/f/*.png >/dev/null 2>&1 || fail "a frame does not decode"
  ;;
failures)
  mkdir "$work/nobin"
  PATH="$work/nobin" run --video "$work/x.mp4" --until 1
  [ "$status" = 1 ] || fail "no ffmpeg: status $status"
  [ "$(wc -l <"$work/err")" = 1 ] && grep -q "Debian package ffmpeg" "$work/err" || fail "no ffmpeg: not one clear line"
  [ -e "$work/x.mp4" ] && fail "no ffmpeg: a file was written"

  # An ffmpeg that gives up after a few frames, as on a full disk.
  mkdir "$work/fakebin"
  printf '#!/bin/sh\nhead -c 6000000 >/dev/null\necho "x.mp4: No space left on device" >&2\nexit 1\n' \
    >"$work/fakebin/ffmpeg"
  chmod +x "$work/fakebin/ffmpeg"
  PATH="$work/fakebin:$PATH" run --video "$work/x.mp4" --until 20
  [ "$status" = 1 ] || fail "failing ffmpeg: status $status"
  grep -q "No space left on device" "$work/err" || fail "failing ffmpeg: its error is not passed on"
  grep -q "wrote" "$work/err" && fail "failing ffmpeg: reported as written"

  run --frames /dev/null/frames --until 1
  [ "$status" = 1 ] || fail "unwritable folder: status $status"
  grep -q "cannot create the folder /dev/null" "$work/err" || fail "unwritable folder: unclear"
  run --video "$work/missing/x.mp4"
  [ "$status" = 1 ] || fail "missing folder: status $status"
  grep -q "cannot write in the folder $work/missing" "$work/err" || fail "missing folder: unclear"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
