#!/usr/bin/env bash
# Speed of fjolbar-capture in each of its modes, over the whole timeline, and
# where the time goes (the tool's own --verbose account, plus CPU seconds of
# this process and of ffmpeg). Then proof that frames --at skips drawing are
# the frames a run that draws everything writes.
# usage: capture_bench.sh [CAPTURE] [MODE...]   (run in the build folder)
#   modes: at-end at-spread video lossless frames stop   (default: all but lossless)
set -uo pipefail
capture="${1:-./fjolbar-capture}"
shift $(( $# >= 1 ? 1 : 0 ))
modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(at-end at-spread video frames stop)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
timeline=149.8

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
  at-end) measure at-end "$timeline" --at 149.5 --out "$work/at" ;;
  at-spread) measure at-spread "$timeline" --at 0.5,30,75.25,100,149.5 --out "$work/at" ;;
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
    "$capture" --at 0.5,30,75.25,100,120,140,149.5 --out "$work/check" 2>/dev/null
    same=yes
    for t in 0.5 30 75.25 100 120 140 149.5; do
      cmp -s "$work/check/$(printf 't%07.3f.png' "$t")" \
             "$work/all/$(printf '%06d.png' "$(awk "BEGIN { printf \"%d\", $t * 60 + 0.5 }")")" || same=no
    done
    echo "    --at frames byte-identical to the frames of the run that drew every frame: $same"
    rm -rf "$work/all" "$work/check" ;;
  stop)
    # Ctrl-C a minute into a video: how long until the file is finished.
    "$capture" --video "$work/v.mp4" >/dev/null 2>"$work/err" &
    pid=$!
    sleep 60
    start=$(date +%s.%N)
    kill -INT "$pid"
    wait "$pid"
    status=$?
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" -v st="$status" 'BEGIN {
      printf "stop       %.2f s from Ctrl-C to the end, status %d\n", e - s, st }'
    grep interrupted "$work/err" | sed 's/^/    /'
    rm -f "$work/v.mp4" ;;
  *) echo "unknown mode $mode"; exit 2 ;;
  esac
done
