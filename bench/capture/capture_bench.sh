#!/usr/bin/env bash
# Speed of fjolbar-capture in each of its modes, over the whole timeline, and
# where the time goes (the tool's own --verbose account, plus CPU seconds of
# this process and of ffmpeg). Then proof that frames --at skips drawing are
# the frames a run that draws everything writes.
# usage: capture_bench.sh [CAPTURE] [MODE...]   (run in the build folder)
#   modes: at-end at-spread video lossless frames stop stop-large sheet
#   (default: all but lossless)
set -uo pipefail
capture="${1:-./fjolbar-capture}"
shift $(( $# >= 1 ? 1 : 0 ))
modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(at-end at-spread video frames stop stop-large sheet)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The timeline as the tool lists it.
listing=$(timeout 60 "$capture" --list-moments) || { echo "$capture --list-moments failed"; exit 1; }
timeline=$(awk '$1 == "moment" && $2 == "kTimelineEnd" { print $3 }' <<<"$listing")
# Just before the end, and the middle of every scene.
near_end=$(awk -v e="$timeline" 'BEGIN { print e - 0.3 }')
scenes=$(awk '$1 == "scene" { printf "%s%g", sep, ($3 + $4) / 2; sep = "," }' <<<"$listing")

# stop_after SECONDS ARGS...: Ctrl-C after that long; how long until the program ended
stop_after() {
  local wait="$1"
  shift
  "$capture" "$@" >/dev/null 2>"$work/err" &
  local pid=$!
  sleep "$wait"
  local start end
  start=$(date +%s.%N)
  kill -INT "$pid"
  wait "$pid"
  local status=$?
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" -v st="$status" 'BEGIN { printf "%.2f s from Ctrl-C to the end, status %d\n", e - s, st }'
  grep interrupted "$work/err" | sed 's/^/    /'
}

# measure NAME DEMO_SECONDS ARGS...
measure() {
  local name="$1" length="$2"
  shift 2
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -o "$work/cpu" -f "%U %S" "$capture" "$@" --verbose >/dev/null 2>"$work/err"
  end=$(date +%s.%N)
  local times
  times=$(cat "$work/cpu")
  awk -v n="$name" -v s="$start" -v e="$end" -v l="$length" -v t="$times" 'BEGIN {
    split(t, cpu, " "); wall = e - s
    printf "%-10s %7.1f s wall, %5.2fx real time, CPU %6.1f s (this process and ffmpeg)\n",
           n, wall, l / wall, cpu[1] + cpu[2] }'
  grep -A8 "where the time went" "$work/err" | sed 's/^/    /'
  grep -i "fail\|cannot" "$work/err"
}

for mode in "${modes[@]}"; do
  case "$mode" in
  at-end) measure at-end "$timeline" --at "$near_end" --out "$work/at" ;;
  at-spread) measure at-spread "$timeline" --at "$scenes,$near_end" --out "$work/at" ;;
  video)
    measure video "$timeline" --video "$work/v.mp4"
    echo "    file: $(du -m "$work/v.mp4" | cut -f1) MB"
    rm -f "$work/v.mp4" ;;
  lossless)
    measure lossless "$timeline" --video "$work/v.mkv" --lossless
    echo "    file: $(du -m "$work/v.mkv" | cut -f1) MB"
    rm -f "$work/v.mkv" ;;
  frames)
    measure frames "$timeline" --frames "$work/all"
    echo "    folder: $(du -sm "$work/all" | cut -f1) MB"
    "$capture" --at "$scenes,$near_end" --out "$work/check" 2>/dev/null
    same=yes
    for t in ${scenes//,/ } $near_end; do
      cmp -s "$work/check/$(printf 't%07.3f.png' "$t")" \
             "$work/all/$(printf '%06d.png' "$(awk "BEGIN { printf \"%d\", $t * 60 + 0.5 }")")" || same=no
    done
    echo "    --at frames byte-identical to the frames of the run that drew every frame: $same"
    rm -rf "$work/all" "$work/check" ;;
  stop)
    # Ctrl-C a minute into a video: how long until the file is finished.
    printf "stop       "
    stop_after 60 --video "$work/v.mp4"
    rm -f "$work/v.mp4" ;;
  stop-large)
    # At the largest size: the pictures in flight are given up, so frames
    # stop at once; a video still has its last frames encoded.
    printf "stop-large frames at 7680x7680: "
    stop_after 20 --frames "$work/big" --size 7680x7680 --until 10
    printf "stop-large video at 7680x4320:  "
    stop_after 20 --video "$work/big.mp4" --size 7680x4320 --until 10
    printf "stop-large video at 1920x1080:  "
    stop_after 20 --video "$work/hd.mp4" --size 1920x1080 --until 60
    rm -rf "$work/big" "$work/big.mp4" "$work/hd.mp4" ;;
  sheet)
    # A contact sheet of 500 moments holds only its quarter-size cells.
    times=$(awk -v e="$near_end" 'BEGIN { for (i = 0; i < 500; i++) printf "%s%.3f", (i ? "," : ""), i * e / 499 }')
    /usr/bin/time -o "$work/rss" -f "%M" "$capture" --at "$times" --out "$work/sheet" --sheet "$work/sheet.png" \
      2>/dev/null
    echo "sheet      500 frames: at most $(( $(cat "$work/rss") / 1024 )) MB resident," \
         "sheet $(ffprobe -v error -show_entries stream=width,height -of csv=s=x:p=0 "$work/sheet.png")"
    rm -rf "$work/sheet" "$work/sheet.png" ;;
  *) echo "unknown mode $mode"; exit 2 ;;
  esac
done
