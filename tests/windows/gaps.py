#!/usr/bin/python3
"""The silent gaps in a recording of the track once it has started.

A sound server plays exact silence where its client left it short: runs of
zero samples (the track has none longer than a few milliseconds before its
end). The track's start is where it first reaches START_LEVEL; from there
every run of zeros longer than --gap-ms counts. Prints the count, the total
and the longest; the JSON also has each gap's start and end on the
recording's clock ("stalls"), for analyse.py --stalls.

usage: gaps.py RECORDING [--gap-ms MS] [--fail-share FRACTION] [--fail-longest MS]
               [--json FILE]
  --fail-share    exit 1 when the gaps add up to more than this share of the track
  --fail-longest  exit 1 when a gap is longer than MS
  --json FILE     the figures, as JSON
"""
import argparse
import json
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sync"))
import analyse  # noqa: E402

START_LEVEL = 0.01  # about -40 dB: the track's fade-in is there within its first half second


def zero_runs(sound):
    """(start, length) of every run of zero samples."""
    zero = np.concatenate(([False], sound == 0.0, [False]))
    edges = np.flatnonzero(np.diff(zero.astype(np.int8)))
    return edges[0::2], edges[1::2] - edges[0::2]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("recording")
    parser.add_argument("--gap-ms", type=float, default=10.0)
    parser.add_argument("--fail-share", type=float)
    parser.add_argument("--fail-longest", type=float)
    parser.add_argument("--json")
    args = parser.parse_args()

    recorded = analyse.decode_sound(args.recording)
    loud = np.flatnonzero(np.abs(recorded) >= START_LEVEL)
    if len(loud) == 0:
        sys.exit("gaps: %s holds no track" % args.recording)
    sound = recorded[loud[0]:]
    starts, lengths = zero_runs(sound)
    ms = lengths * 1000.0 / analyse.RATE
    gaps = ms[ms > args.gap_ms]
    seconds = len(sound) / analyse.RATE
    clock = analyse.sound_clock(args.recording, len(recorded))
    stalls = [[float(clock[loud[0] + a]), float(clock[loud[0] + a]) + n / analyse.RATE]
              for a, n, m in zip(starts, lengths, ms) if m > args.gap_ms]
    figures = {"track_s": seconds, "gaps": int(len(gaps)), "gap_ms": args.gap_ms,
               "silent_ms": float(np.sum(gaps)), "longest_ms": float(np.max(gaps)) if len(gaps) else 0.0,
               "stalls": stalls}
    print("%.1f s of track: %d gaps over %g ms, %.0f ms in all (%.1f %%), the longest %.0f ms" %
          (seconds, figures["gaps"], args.gap_ms, figures["silent_ms"], figures["silent_ms"] / seconds / 10.0,
           figures["longest_ms"]))
    if args.json:
        partial = args.json + ".part"
        with open(partial, "w") as f:
            json.dump(figures, f, indent=1)
        os.replace(partial, args.json)
    status = 0
    if args.fail_share is not None and figures["silent_ms"] > args.fail_share * seconds * 1000.0:
        print("FAIL: the gaps add up to more than %g %% of the track" % (args.fail_share * 100.0))
        status = 1
    if args.fail_longest is not None and figures["longest_ms"] > args.fail_longest:
        print("FAIL: a gap of %.0f ms, longer than %g ms" % (figures["longest_ms"], args.fail_longest))
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
