#!/usr/bin/python3
"""Picture against sound in a recording of the demo.

The recording holds the screen and the sound on one clock (one ffmpeg process
with -copyts, or a file the capture tool wrote). The sound's place in the
track is found by cross-correlating the recording with the decoded track in
1-s windows; each flash's drum hit (the onset nearest the flash time in the
decoded track) is found in the recording the same way, by its own first
200 ms below 4 kHz near the lag of the nearest window, and set against the
middle of that flash's white frames. The flash times and the track are read
from the data set.

usage: analyse.py RECORDING DATA_DIR [--label NAME] [--json FILE] [--min-flashes N]
                  [--exact MS] [--fail-broken] [--early-limit MS] [--median-early-limit MS]
                  [--median-limit MS] [--goal-median MS] [--stamped]
  --json FILE    every figure, each flash and each 1-s window, as JSON
  --min-flashes  fail when fewer flashes than this were both seen and heard
  --exact MS     every flash must lie within MS of its hit (a file that is
                 exact by construction checks the method itself)
  --stamped      each video frame is stamped with the moment it shows (the
                 capture tool's video), not grabbed from a screen at any
                 moment while it shows
  --fail-broken  exit 1 on what is plainly broken: sound building up by more
                 than 30 ms between the first and last thirds of the flashes
                 (the sound against the demo's clock, as the picture shows it
                 over the whole run), or a flash more than 45 ms early
                 (--early-limit MS) or 125 ms late; with --median-early-limit
                 MS, also the median flash more than MS early; with
                 --median-limit MS, the median |sound - picture| beyond MS
The tighter goals are reported, not enforced: median |sound - picture| within
20 ms (--goal-median MS), every flash within 45 ms early and 90 ms late, the
last third's median within 15 ms of the first third's.
"""
import argparse
import json
import os
import subprocess
import sys

import numpy as np

RATE = 44100
WINDOW = RATE  # the 1-s windows
SEARCH = int(1.5 * RATE)  # how far a window's place is looked for around the last one
# A hit is placed by itself: from just before it (the hush that comes before
# a hit) through its first 200 ms, near the lag of the 1-s window nearest it,
# within less than a beat either way so that no neighbouring beat can match.
HIT_BEFORE, HIT_AFTER = int(0.05 * RATE), int(0.2 * RATE)
HIT_SEARCH = int(0.2 * RATE)
HIT_QUALITY = 0.8
# A hit is matched below 4 kHz: the player steers its speed by up to 0.3 %
# to follow the clock, and its resampling dulls the highs of a hit, so that
# a window whose energy is all in one hit matched 0.65 in full band where its
# timing was right to a sample. The 1-s windows, which hold the beats
# around the hits, match in full band as they did.
MATCH_BAND_HZ = 4000.0
WHITE = 250.0  # mean grey of a frame the flash covers whole
FLASH_WHITE = 0.04  # the flash covers the picture whole from 20 ms before its time to 20 ms after
FRAME_GRAB = 1.0 / 60.0  # the recording's frame period
CLEAR_HIT = 10.0  # how much a drum hit's onset must stand out
# A hit heard during a stall of the sound, or within this long after it, is
# placed by the stall: the player takes up to its one-second window to see
# where the output stands again.
STALL_SETTLE_S = 1.0
BROKEN_EARLY, BROKEN_LATE, BROKEN_BUILDUP = -45.0, 125.0, 30.0
GOAL_MEDIAN, GOAL_EARLY, GOAL_LATE, GOAL_BUILDUP = 20.0, -45.0, 90.0, 15.0


def run(argv):
    result = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        sys.exit("analyse: %s failed: %s" % (argv[0], result.stderr.decode(errors="replace").strip()))
    return result.stdout


def frame_times(path, stream):
    """Presentation time and sample count of every decoded frame of a stream."""
    out = run(["ffprobe", "-v", "error", "-select_streams", stream, "-show_entries",
               "frame=pts_time,nb_samples", "-of", "csv=p=0", path]).decode()
    rows = [line.split(",") for line in out.split() if line and not line.startswith("N/A")]
    times = np.array([float(r[0]) for r in rows])
    samples = np.array([int(r[1]) if len(r) > 1 and r[1] else 0 for r in rows])
    return times, samples


def decode_sound(path):
    raw = run(["ffmpeg", "-v", "error", "-i", path, "-map", "0:a:0", "-ac", "1", "-ar", str(RATE),
               "-f", "s16le", "-"])
    return np.frombuffer(raw, dtype="<i2").astype(np.float32) / 32768.0


def decode_brightness(path):
    raw = run(["ffmpeg", "-v", "error", "-i", path, "-map", "0:v:0", "-fps_mode", "passthrough",
               "-vf", "scale=40:30,format=gray", "-f", "rawvideo", "-"])
    frames = np.frombuffer(raw, dtype=np.uint8).reshape(-1, 40 * 30)
    return frames.mean(axis=1), frames


def sound_clock(path, count):
    """Recording time of each sound sample: the sample count, anchored to the
    frames' own times (averaged, so that their jitter does not count; a gap
    in the recording shows as a step and is followed)."""
    times, samples = frame_times(path, "a:0")
    starts = np.concatenate([[0], np.cumsum(samples)[:-1]])
    anchors = times - starts / RATE
    half = 25
    smooth = np.array([np.median(anchors[max(0, i - half):i + half + 1]) for i in range(len(anchors))])
    index = np.arange(count)
    return index / RATE + np.interp(index, starts, smooth)


def normalised_xcorr(window, segment):
    """Correlation of `window` with every place in `segment`, each divided by
    the energies: the best match is 1 whatever the loudness."""
    n = len(window) + len(segment)
    size = 1 << (n - 1).bit_length()
    spectrum = np.fft.rfft(segment, size) * np.conj(np.fft.rfft(window, size))
    corr = np.fft.irfft(spectrum, size)[:len(segment) - len(window) + 1]
    energy = np.concatenate([[0.0], np.cumsum(segment.astype(np.float64) ** 2)])
    local = energy[len(window):] - energy[:-len(window)]
    return corr / np.sqrt(np.maximum(local, 1e-12) * max(np.sum(window.astype(np.float64) ** 2), 1e-12))


def below(sound, hz):
    """The sound with everything above `hz` taken out."""
    size = 1 << (len(sound) - 1).bit_length()
    spectrum = np.fft.rfft(sound, size)
    spectrum[np.fft.rfftfreq(size, 1.0 / RATE) > hz] = 0.0
    return np.fft.irfft(spectrum, size)[:len(sound)].astype(np.float32)


def place(recorded, track, at, lag, search, length=WINDOW):
    """Where the recording's `length` samples at `at` lie in the track: the lag
    (recording index minus track index, to a fraction of a sample) and the
    match's quality."""
    window = recorded[at:at + length]
    lo = max(0, at - lag - search)
    hi = min(len(track), at - lag + length + search)
    if at < 0 or len(window) < length or hi - lo < length or np.sum(window ** 2) < 1e-4 * length / WINDOW:
        return None, 0.0
    corr = normalised_xcorr(window, track[lo:hi])
    k = int(np.argmax(corr))
    shift = 0.0
    if 0 < k < len(corr) - 1:
        a, b, c = corr[k - 1], corr[k], corr[k + 1]
        if a - 2 * b + c < 0:
            shift = 0.5 * (a - c) / (a - 2 * b + c)
    return at - (lo + k + shift), float(corr[k])


def coarse_lag(recorded, track):
    """The recording's lag behind the track, from a few seconds of sound,
    looked for within half a second of where the first sounds of both put
    it: the track's opening repeats bar after bar, and a steered or
    resumed start matched the next bar (1.9 s off) better than its own."""
    loud = np.flatnonzero(np.abs(recorded) > 0.01)
    first = np.flatnonzero(np.abs(track) > 0.01)
    if len(loud) == 0 or len(first) == 0:
        sys.exit("analyse: the recording holds no sound")
    guess = int(loud[0] - first[0])
    found, _ = place(recorded, track, loud[0] + RATE // 2, guess, RATE // 2, 4 * RATE)
    return guess if found is None else int(round(found))


def sound_windows(recorded, track):
    """The lag of every 1-s window of the recording that holds the track."""
    lag = coarse_lag(recorded, track)
    windows = []
    for at in range(0, len(recorded) - WINDOW, WINDOW):
        found, quality = place(recorded, track, at, int(round(lag)), SEARCH)
        if found is not None and quality > 0.7:
            lag = found
            windows.append((at, found, quality))
    return windows


def drum_hit(track, flash):
    """The onset nearest the flash time in the decoded track: where the energy
    of the sound's changes (its high end, where a hit starts) jumps the most.
    None when nothing stands out."""
    changes = np.diff(track.astype(np.float64), prepend=0.0) ** 2
    energy = np.concatenate([[0.0], np.cumsum(changes)])

    def mean(a, b):
        a = max(0, a)
        b = min(len(changes), b)
        return (energy[b] - energy[a] + 1e-9) / max(1, b - a)

    best, jump = None, 0.0
    for ms in range(-60, 61):
        t = int(round((flash + ms / 1000.0) * RATE))
        ratio = mean(t, t + RATE // 200) / mean(t - 3 * RATE // 200, t)
        if ratio > jump:
            best, jump = t, ratio
    return (best, jump) if jump > CLEAR_HIT else (None, jump)


def white_runs(times, brightness):
    """Middle, first and last time of each run of white frames."""
    runs = []
    white = brightness >= WHITE
    i = 0
    while i < len(white):
        if white[i]:
            j = i
            while j + 1 < len(white) and white[j + 1]:
                j += 1
            runs.append(((times[i] + times[j]) / 2.0, times[i], times[j]))
            i = j + 1
        else:
            i += 1
    return runs


def flash_runs(times, brightness, frame_p90_ms):
    """The white runs a flash can make: its 40 ms of white and the frames that
    stay on screen over them. A longer run is the picture itself gone white
    (a scene's white-out), in which a flash on its last frame is not seen."""
    slow = frame_p90_ms / 1000.0 if np.isfinite(frame_p90_ms) else 0.0
    longest = FLASH_WHITE + 2.0 * max(FRAME_GRAB, slow)
    return [r for r in white_runs(times, brightness) if r[2] - r[1] <= longest]


def seen_at(times, brightness, run, frame):
    """When a flash was seen: when the demo's frame of the flash's time showed
    up. That is the centre of the brightness it adds over its white frames'
    neighbourhood (finer than the middle of the white frames, which may be
    off by half a grabbed frame; the flash fades in and out symmetrically
    about its time) less half a frame (`frame` s, 0 for stamped frames): a
    screen grab sees each frame all the time it stays on screen. A run of
    white longer than the flash's 40 ms is a frame that stayed on screen
    (the demo drawing slowly): then from where the white began, since the
    end says nothing, and the first white frame's clock reading lies within
    the first `frame` of the flash's 40 ms (anywhere in them once a frame is
    longer): half that after the flash begins, on average."""
    middle, first, last = run
    if last - first > FLASH_WHITE + FRAME_GRAB:
        before = times[times < first]
        start = (before[-1] + first) / 2.0 if len(before) else first
        return float(start + max(0.0, FLASH_WHITE - frame) / 2.0)
    near = np.abs(times - middle) < 0.25
    base = np.percentile(brightness[near], 10)
    close = np.abs(times - middle) < 0.08
    weight = np.maximum(0.0, brightness[close] - base)
    return float(np.sum(weight * times[close]) / np.sum(weight) - frame / 2.0)


def picture_origin(runs, flashes):
    """The recording time of demo time 0, as the white frames tell: the offset
    that puts the most flashes on a white run (within 50 ms)."""
    candidates = [r[0] - f for r in runs for f in flashes]
    best, score = None, 0
    for c in candidates:
        hits = sum(1 for f in flashes if any(abs(r[0] - (c + f)) < 0.05 for r in runs))
        if hits > score:
            best, score = c, hits
    return best


def frame_time_ms(times, frames):
    """How long the demo's frames stay on screen: the median time between
    changes of the grabbed picture (meaningful while the demo draws slower
    than the grab)."""
    changed = np.flatnonzero(np.any(frames[1:] != frames[:-1], axis=1)) + 1
    if len(changed) < 3:
        return float("nan"), float("nan")
    gaps = np.diff(times[changed]) * 1000.0
    return float(np.median(gaps)), float(np.percentile(gaps, 90))


def thirds(values):
    n = len(values)
    k = max(1, n // 3)
    return float(np.median(values[:k])), float(np.median(values[n - k:]))


def parse_args():
    parser = argparse.ArgumentParser()
    parser.add_argument("recording")
    parser.add_argument("data")
    parser.add_argument("--label", default="")
    parser.add_argument("--exact", type=float)
    parser.add_argument("--fail-broken", action="store_true")
    parser.add_argument("--early-limit", type=float, default=-BROKEN_EARLY)
    parser.add_argument("--median-early-limit", type=float)
    parser.add_argument("--median-limit", type=float)
    parser.add_argument("--goal-median", type=float, default=GOAL_MEDIAN)
    parser.add_argument("--stamped", action="store_true")
    parser.add_argument("--json")
    parser.add_argument("--min-flashes", type=int, default=1)
    parser.add_argument("--buildup-limit", type=float, default=BROKEN_BUILDUP)
    parser.add_argument("--stalls", help="gaps.py's JSON: flashes whose hit a stall placed are shown, not judged")
    return parser.parse_args()


def read_flashes(data):
    """The flash times as the demo reads them: numbers up to the first word
    that is not one."""
    flashes = []
    with open(os.path.join(data, "flashpoints")) as f:
        for word in f.read().split():
            try:
                flashes.append(float(word))
            except ValueError:
                break
    return flashes


class Recording:
    """The recording's sound (with each sample's recording time, and in the
    matching band) and its picture (each frame's time, mean brightness and small grey frame)."""

    def __init__(self, path):
        self.sound = decode_sound(path)
        self.heard = below(self.sound, MATCH_BAND_HZ)
        self.clock = sound_clock(path, len(self.sound))
        self.times, _ = frame_times(path, "v:0")
        self.brightness, self.frames = decode_brightness(path)
        if len(self.times) != len(self.brightness):
            sys.exit("analyse: %d frame times for %d frames" % (len(self.times), len(self.brightness)))


def hit_lag(heard, matched, hit, windows):
    """The lag at which the track's hit (sample `hit`) lies in the recording,
    and the match's quality; (None, 0) when it is not there. `heard` and
    `matched` are the recording and the track in the matching band."""
    prior = int(round(min(windows, key=lambda w: abs(w[0] - w[1] - hit))[1]))
    return place(heard, matched, hit + prior - HIT_BEFORE, prior, HIT_SEARCH, HIT_BEFORE + HIT_AFTER)


def match_flashes(rec, track, matched, flashes, windows, runs, origin, frame):
    """Each flash both seen (a white run near its time) and heard (its drum
    hit placed in the recording): when the sound came against the picture."""
    rows = []
    for flash in flashes:
        hit, clarity = drum_hit(track, flash)
        shown = [r for r in runs if abs(r[0] - (origin + flash)) < 0.15]
        if hit is None or not shown:
            continue
        lag, quality = hit_lag(rec.heard, matched, hit, windows)
        if lag is None or quality < HIT_QUALITY:
            continue
        heard = float(np.interp(hit + lag, np.arange(len(rec.clock)), rec.clock))
        seen = seen_at(rec.times, rec.brightness, shown[0], frame)
        rows.append({"flash": flash, "hit": hit / RATE, "heard_at": heard, "offset_ms": (heard - seen) * 1000.0,
                     "white_ms": (shown[0][2] - shown[0][1]) * 1000.0, "match": quality, "onset_ratio": clarity,
                     "sound_late_ms": (heard - (origin + hit / RATE)) * 1000.0})
    return rows


def after_stall(row, stalls):
    return any(start - 0.05 <= row["heard_at"] <= end + STALL_SETTLE_S for start, end in stalls)


def summarise(rows, windows, args, frame_median, frame_p90):
    offsets = np.array([r["offset_ms"] for r in rows])
    first, last = thirds(offsets)
    # The picture's own lag comes and goes with the machine's load; the sound
    # against one origin for the whole run shows what the sound alone did.
    sound_first, sound_last = thirds(np.array([r["sound_late_ms"] for r in rows]))
    lags = np.array([w[1] for w in windows]) / RATE * 1000.0
    summary = {
        "label": args.label, "flashes": len(rows), "median_abs_ms": float(np.median(np.abs(offsets))),
        "min_ms": float(offsets.min()), "max_ms": float(offsets.max()), "first_third_ms": first,
        "last_third_ms": last, "buildup_ms": last - first, "sound_buildup_ms": sound_last - sound_first,
        "jumps": int(np.sum(np.abs(np.diff(lags)) > 5.0)),
        "sound_late_start_ms": rows[0]["sound_late_ms"], "sound_late_end_ms": rows[-1]["sound_late_ms"],
        "frame_ms": frame_median, "frame_p90_ms": frame_p90,
    }
    summary["goal"] = bool(summary["median_abs_ms"] <= args.goal_median and offsets.min() >= GOAL_EARLY and
                           offsets.max() <= GOAL_LATE and abs(last - first) <= GOAL_BUILDUP)
    return summary


def broken_findings(rows, summary, args):
    """What is plainly broken, one sentence each."""
    offsets = np.array([r["offset_ms"] for r in rows])
    broken = []
    if args.median_early_limit is not None and np.median(offsets) < -args.median_early_limit:
        broken.append("the sound is %.1f ms ahead of the picture over the median flash" % -np.median(offsets))
    if args.median_limit is not None and summary["median_abs_ms"] > args.median_limit:
        broken.append("sound and picture are %.1f ms apart over the median flash" % summary["median_abs_ms"])
    if abs(summary["sound_buildup_ms"]) > args.buildup_limit:
        broken.append("the sound moved %+.1f ms against the clock between the first and last thirds"
                      % summary["sound_buildup_ms"])
    for r in rows:
        if not -args.early_limit <= r["offset_ms"] <= BROKEN_LATE:
            broken.append("flash at %.3f s: sound %+.1f ms from the picture" % (r["flash"], r["offset_ms"]))
    return broken


def report(rows, stalled, summary, name):
    for r in sorted(rows + stalled, key=lambda r: r["flash"]):
        print("flash %8.3f s  hit %8.3f s  sound - picture %+7.1f ms  (white for %.0f ms, match %.3f)%s"
              % (r["flash"], r["hit"], r["offset_ms"], r["white_ms"], r["match"],
                 "  after a stall: not judged" if r in stalled else ""))
    s = summary
    print("%s: %d flashes; sound - picture median |%.1f| ms, %+.1f .. %+.1f ms; thirds %+.1f -> %+.1f ms"
          " (build-up %+.1f); sound against the clock %+.1f -> %+.1f ms (build-up %+.1f); %d jumps > 5 ms;"
          " frame %.1f ms (p90 %.1f)%s"
          % (name, s["flashes"], s["median_abs_ms"], s["min_ms"], s["max_ms"], s["first_third_ms"],
             s["last_third_ms"], s["buildup_ms"], s["sound_late_start_ms"], s["sound_late_end_ms"],
             s["sound_buildup_ms"], s["jumps"], s["frame_ms"], s["frame_p90_ms"],
             "; goal met" if s["goal"] else "; goal missed"))


def write_json(path, summary, rows, windows, clock):
    partial = path + ".part"
    with open(partial, "w") as f:
        json.dump({"summary": summary, "flashes": rows,
                   "windows": [{"at_s": float(clock[w[0]]), "lag_ms": w[1] / RATE * 1000.0,
                                "quality": w[2]} for w in windows]}, f, indent=1)
    os.replace(partial, path)


def verdict(rows, summary, broken, args):
    """0 when the run passes, 1 with each reason printed when it fails."""
    offsets = np.array([r["offset_ms"] for r in rows])
    status = 0
    if len(rows) < args.min_flashes:
        print("FAIL: only %d flashes were both seen and heard, not %d" % (len(rows), args.min_flashes))
        status = 1
    if args.exact is not None and np.max(np.abs(offsets)) > args.exact:
        print("FAIL: the method reads up to %.1f ms on an exact file" % np.max(np.abs(offsets)))
        status = 1
    if args.fail_broken and broken:
        for b in broken:
            print("FAIL: " + b)
        status = 1
    return status


def main():
    args = parse_args()
    flashes = read_flashes(args.data)
    track = decode_sound(os.path.join(args.data, "music", "velmora.mp3"))
    matched = below(track, MATCH_BAND_HZ)
    rec = Recording(args.recording)

    windows = sound_windows(rec.sound, track)
    if len(windows) < 3:
        sys.exit("analyse: the track was not found in the recording")
    # The demo's frame time, or the grab's when the demo draws faster (then
    # up to half a grab too much: the sound looks up to 8 ms later).
    frame_median, frame_p90 = frame_time_ms(rec.times, rec.frames)
    frame = frame_median / 1000.0 if np.isfinite(frame_median) and not args.stamped else 0.0
    runs = flash_runs(rec.times, rec.brightness, frame_p90)
    origin = picture_origin(runs, flashes)
    if origin is None:
        sys.exit("analyse: no white frames on any flash")
    rows = match_flashes(rec, track, matched, flashes, windows, runs, origin, frame)
    stalled = []
    if args.stalls:
        with open(args.stalls) as f:
            stalls = json.load(f)["stalls"]
        stalled = [r for r in rows if after_stall(r, stalls)]
        rows = [r for r in rows if r not in stalled]
    if not rows:
        sys.exit("analyse: no flash on a clear drum hit was seen and heard%s"
                 % (" away from a stall" if stalled else ""))

    summary = summarise(rows, windows, args, frame_median, frame_p90)
    broken = broken_findings(rows, summary, args)
    report(rows, stalled, summary, args.label or args.recording)
    if args.json:
        write_json(args.json, summary, rows, windows, rec.clock)
    return verdict(rows, summary, broken, args)


if __name__ == "__main__":
    sys.exit(main())
