#!/usr/bin/env bash
# fjolbar-capture as its users run it: the files it writes, checked with
# ffprobe, ffmpeg and ImageMagick; stopping it; and how it fails.
# usage: capture.sh CASE BUILD_DIR   (run in BUILD_DIR, where data/ is)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/script.sh"
capture="$build/fjolbar-capture"

# stop_with SIGNAL: sends it and waits; status in $status
stop_with() {
  kill "-$1" "$pid"
  finish 30
}

pixels_equal() {  # pixels_equal A B: same size and every pixel the same
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]
}

case "$case_name" in
help)
  run "$capture" --help
  [ "$status" = 0 ] || fail "--help ended with status $status"
  [ -s "$work/err" ] && fail "--help wrote to stderr"
  # The README's table lists exactly the options of --help, with the same values.
  sed -n 's/^  \(--[a-z-]*\( [^ ]\+\)\?\)  .*/\1/p' "$work/out" >"$work/help"
  sed -n 's/^| `\(--[^`]*\)` |.*/\1/p' "$source_dir/README.md" >"$work/readme"
  [ -s "$work/help" ] || fail "no options in --help"
  diff "$work/help" "$work/readme" >"$work/diff" || fail "README and --help differ: $(cat "$work/diff")"
  while read -r option _; do
    grep -q "^| \`$option[ \`].*| \`./fjolbar-capture .*$option" "$source_dir/README.md" ||
      fail "the README has no example of $option"
  done <"$work/help"
  run "$capture" --fps 29.97 --video x.mp4
  [ "$status" = 2 ] || fail "a bad option ended with status $status"
  grep -q "60000/1001" "$work/err" || fail "no hint at the ratio form"
  ;;
video)
  run "$capture" --video "$work/a.mp4" --until 3 --size 640x360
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
  run "$capture" --at 0.1 --out "$work/v" --verbose
  [ "$status" = 0 ] || fail "status $status"
  grep -q "^Loading data/backgrounds/loading.jpg" "$work/out" || fail "--verbose hides the JPEG report"
  grep -q "where the time went" "$work/err" || fail "--verbose gives no times"
  ;;
lossless)
  # One run writes the archive and every frame: they must be the same pixels.
  run "$capture" --video "$work/a.mkv" --lossless --frames "$work/f" --until 1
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
  run "$capture" --frames "$work/f" --until 0.5 --fps 30000/1001
  [ "$status" = 0 ] || fail "status $status"
  # 14 x 1001 / 30000 = 0.467 s; frame 15 would be 0.5005 s.
  [ "$(ls -A "$work/f" | tr '\n' ' ')" = "$(printf '%06d.png ' $(seq 0 14))" ] ||
    fail "unexpected files: $(ls -A "$work/f" | tr '\n' ' ')"
  [ "$(identify -format '%w %h' "$work/f/000012.png")" = "800 600" ] || fail "not 800 x 600"
  run "$capture" --at 0.4004 --fps 30000/1001 --out "$work/at"
  [ "$status" = 0 ] || fail "status $status"
  cmp -s "$work/at/t000.400.png" "$work/f/000012.png" || fail "--at 0.4004 is not frame 12"
  ;;
skipped)
  # Frames --at does not need are not drawn; the ones it writes must be the
  # very frames a run that draws everything writes, in every scene.
  run "$capture" --frames "$work/all" --fps 2 --until 147
  [ "$status" = 0 ] || fail "status $status"
  times="12,30,50,75,95,110,125,140,146.5"
  run "$capture" --at "$times" --fps 2 --out "$work/at"
  [ "$status" = 0 ] || fail "status $status"
  for t in ${times//,/ }; do
    at=$(printf 't%07.3f.png' "$t")
    frame=$(printf '%06d.png' "$(awk "BEGIN { printf \"%d\", $t * 2 + 0.5 }")")
    cmp -s "$work/at/$at" "$work/all/$frame" || fail "$at differs from $frame"
  done
  ;;
size)
  run "$capture" --at 12 --size 640x360 --out "$work/s"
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
  start "$capture" --video "$work/v.mp4" --until 60
  # The video is made under a temporary name beside its own.
  wait_for video_started
  sleep 1
  stop_with INT
  [ "$status" = 130 ] || fail "Ctrl-C ended it with status $status, not 130"
  grep -q "interrupted" "$work/err" || fail "it does not say it was interrupted"
  grep -q "holds the .* frames captured so far" "$work/err" || fail "it does not say what the video holds"
  said=$(sed -n 's/.*holds the \([0-9]*\) frames.*/\1/p' "$work/err")
  [ "$said" -ge 1 ] || fail "it says the video holds $said frames"
  playable "$work/v.mp4" "$said"

  start "$capture" --frames "$work/f" --until 60
  wait_for test -e "$work/f/000010.png"
  stop_with TERM
  [ "$status" = 143 ] || fail "SIGTERM ended it with status $status, not 143"
  frames_run "$work/f"
  ;;
failures)
  mkdir "$work/nobin"
  PATH="$work/nobin" run "$capture" --video "$work/x.mp4" --until 1
  [ "$status" = 1 ] || fail "no ffmpeg: status $status"
  [ "$(wc -l <"$work/err")" = 1 ] && grep -q "Debian package ffmpeg" "$work/err" || fail "no ffmpeg: not one clear line"
  [ -e "$work/x.mp4" ] && fail "no ffmpeg: a file was written"

  # An ffmpeg that gives up after a few frames, as on a full disk.
  mkdir "$work/fakebin"
  printf '#!/bin/sh\nhead -c 6000000 >/dev/null\necho "x.mp4: No space left on device" >&2\nexit 1\n' \
    >"$work/fakebin/ffmpeg"
  chmod +x "$work/fakebin/ffmpeg"
  PATH="$work/fakebin:$PATH" run "$capture" --video "$work/x.mp4" --until 20
  [ "$status" = 1 ] || fail "failing ffmpeg: status $status"
  grep -q "No space left on device" "$work/err" || fail "failing ffmpeg: its error is not passed on"
  grep -q "wrote" "$work/err" && fail "failing ffmpeg: reported as written"

  run "$capture" --frames /dev/null/frames --until 1
  [ "$status" = 1 ] || fail "unwritable folder: status $status"
  grep -q "cannot create the folder /dev/null" "$work/err" || fail "unwritable folder: unclear"
  run "$capture" --video "$work/missing/x.mp4"
  [ "$status" = 1 ] || fail "missing folder: status $status"
  grep -q "cannot write in the folder $work/missing" "$work/err" || fail "missing folder: unclear"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
