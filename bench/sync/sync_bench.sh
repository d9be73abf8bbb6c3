#!/usr/bin/env bash
# Picture against sound per case: the sync test's runs, reported against the
# tighter goals (median |sound - picture| within 20 ms, every flash within
# 45 ms early and 90 ms late, the last third's median within 15 ms of the
# first third's), with the picture's own frame time beside each figure; and
# fjolbar.exe under Wine through PulseAudio (the Windows tests' runs, with
# the Windows build in FJOLBAR_WINDOWS_BUILD, ../build-windows unless set),
# whose goal is 30 ms at the median and no silent gap over 10 ms; and the
# page in chromium on a screen through PulseAudio (the browser tests' run,
# with the web build in FJOLBAR_WEB_BUILD, ../build-web unless set).
# usage: sync_bench.sh [--demo PROGRAM] [CASE...]   (run in the build folder)
#   cases: pulseaudio pipewire pulseloaded pipewireloaded pulseslow method
#          winepulse winepulseloaded webpulse (default: all)
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
sync="$here/../../tests/sync/sync.sh"
windows="$here/../../tests/windows/windows.sh"
web="$here/../../tests/web/web.sh"
export FJOLBAR_WINDOWS_BUILD="${FJOLBAR_WINDOWS_BUILD:-$(realpath ../build-windows)}"
export FJOLBAR_WEB_BUILD="${FJOLBAR_WEB_BUILD:-$(realpath ../build-web)}"
demo=()
if [ "${1:-}" = --demo ]; then
  demo=(--demo "$(realpath "$2")")
  shift 2
fi
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(pulseaudio pipewire pulseloaded pipewireloaded pulseslow method winepulse winepulseloaded
                                  webpulse)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
for c in "${cases[@]}"; do
  # Figures are reported even for a run the test would fail.
  case "$c" in
  wine*) run=("$windows" "${c#wine}" "$PWD") ;;
  webpulse) run=("$web" sync "$PWD") ;;
  *) run=("$sync" "$c" . "${demo[@]}") ;;
  esac
  "${run[@]}" --goal --json "$work/$c.json" >"$work/$c.log" 2>&1 ||
    grep -E "FAIL|skipped" "$work/$c.log" | sed "s/^/$c: /"
done
/usr/bin/python3 - "$work" "${cases[@]}" <<'PY'
import json, os, sys
work, cases = sys.argv[1], sys.argv[2:]
print("%-15s %7s %10s %17s %24s %6s %18s %14s %18s %5s" % ("case", "flashes", "median|d|", "sound-picture",
      "thirds (build-up)", "jumps", "sound late", "frame (p90)", "gaps>10ms (long)", "goal"))
for c in cases:
    path = os.path.join(work, c + ".json")
    if not os.path.exists(path):
        continue
    s = json.load(open(path))["summary"]
    gaps, goal = "-", s["goal"]
    if os.path.exists(path + ".gaps.json"):
        g = json.load(open(path + ".gaps.json"))
        gaps = "%d (%.0f ms)" % (g["gaps"], g["longest_ms"])
        goal = goal and g["gaps"] == 0
    print("%-15s %7d %8.1f ms %+6.1f..%+6.1f ms %+6.1f -> %+6.1f (%+5.1f) %6d %+7.1f -> %+6.1f %6.1f (%4.1f) ms %18s %5s" % (
        c, s["flashes"], s["median_abs_ms"], s["min_ms"], s["max_ms"], s["first_third_ms"], s["last_third_ms"],
        s["buildup_ms"], s["jumps"], s["sound_late_start_ms"], s["sound_late_end_ms"], s["frame_ms"],
        s["frame_p90_ms"], gaps, "met" if goal else "MISS"))
PY
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
