#!/usr/bin/env bash
# What showing each frame costs on desktops of several sizes: the frame
# benchmark's present mode under Xvfb, one screen size after the other.
# usage: present.sh BENCH_BINARY [SECONDS] [SIZE...]   (run in the build folder)
set -uo pipefail
bench="$1"
seconds="${2:-20}"
shift $(( $# >= 2 ? 2 : 1 ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(800x600 1280x720 1920x1080)
for size in "${sizes[@]}"; do
  xvfb_pid=""
  for n in $(seq 150 199); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break
      sleep 0.1
    done
    DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break
    kill "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  [ -n "$xvfb_pid" ] || { echo "no Xvfb for $size"; exit 1; }
  DISPLAY=":$n" timeout -k 5 600 "$bench" present "$seconds" >"/tmp/present.$$" 2>&1
  grep -v '^Loading\|^Width\|^Height\|^bpp\|^$' "/tmp/present.$$"
  rm -f "/tmp/present.$$"
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
done
