#!/usr/bin/python3
"""The sync analysis on recordings made up from the data set: the track's
sound and a picture that flashes white as the demo's overlay does, both
on one clock, with the picture gone white for over a second around the last
flash, as the corridor's white-out into the greetings is where the screen
grab sees it. In time it passes, also
with the sound played as the player steers its speed to follow the clock
(0.3 % fast and slow in turn, interpolated linearly), placing
every other flash where the sound was put and not the one the white-out
hides; sound played early, late or not at all it fails, with the limits the
desktop cases use. A hit that a stall of the output made late (a gap, then
the sound late until the player finds its place again) fails it, unless the
stalls found by gaps.py are told: then that flash is shown, not judged.

usage: analysis_test.py DATA_DIR
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.dont_write_bytecode = True  # nothing left in the source tree
import analyse  # noqa: E402

FPS = 60
GREY = 60.0  # the scenes' picture under the flash
SIZE = (40, 30)
ORIGIN = 1.25  # recording time of demo time 0
WHITE_OUT = (0.6, 0.7)  # seconds of white picture before and after the last flash
STEER = 0.003  # the player's largest change of speed
STALL = (8, 0.3, 0.18, 0.5)  # before the 8th flash's hit by 0.3 s, a stall of 0.18 s; in place 0.5 s after the hit


def flash_strength(t, flashes):
    """The overlay's alpha at demo time t: 1/|whole hundredths| from each flash."""
    steps = np.abs(np.trunc((t - flashes) * 100.0))
    return min(1.0, float(np.sum(np.where(steps == 0, 1.0, 1.0 / np.maximum(steps, 1.0)))))


def played(track, count, steered):
    """`count` samples of the track as the player plays them: at its own speed,
    or steered STEER faster and slower by turns each half second (at most
    1.5 ms off), reading between samples linearly as the player does."""
    if not steered:
        return track[:count]
    i = np.arange(count)
    steps = 1.0 + STEER * np.where((i // (analyse.RATE // 2)) % 2 == 0, 1.0, -1.0)
    at = np.concatenate([[0.0], np.cumsum(steps)[:-1]])
    return np.interp(at, np.arange(len(track)), track, right=0.0).astype(np.float32)


def stall(sound, start, flashes):
    """The output stalls before a flash's hit: silence, then the track on
    from where it stopped, late by the stall, until the player jumps back."""
    k, before, length, after = STALL
    hit = start + int(round(np.sort(flashes)[k - 1] * analyse.RATE))
    gap_at, gap = hit - int(before * analyse.RATE), int(length * analyse.RATE)
    back_at = hit + int(after * analyse.RATE)
    late = sound[gap_at:back_at - gap].copy()
    sound[gap_at:gap_at + gap] = 0.0
    sound[gap_at + gap:back_at] = late


def write_recording(path, track, flashes, white_out, seconds, sound_late_ms, silent, steered, stalled=False):
    """A recording of `seconds` of the demo whose sound comes sound_late_ms
    after its picture (ahead when negative), or is silent, or stalls once;
    white around `white_out` for WHITE_OUT."""
    frames = []
    for k in range(int(seconds * FPS)):
        t = k / FPS
        a = 1.0 if -WHITE_OUT[0] <= t - white_out <= WHITE_OUT[1] else flash_strength(t, flashes)
        frames.append(np.full(SIZE[0] * SIZE[1], GREY * (1.0 - a) + 255.0 * a))
    video = np.clip(np.round(np.array(frames)), 0, 255).astype(np.uint8)
    start = int(round((ORIGIN + sound_late_ms / 1000.0) * analyse.RATE))
    sound = np.zeros(int((ORIGIN + seconds) * analyse.RATE), dtype=np.float32)
    if not silent:
        part = played(track, len(sound) - start, steered)
        sound[start:start + len(part)] = part
        if stalled:
            stall(sound, start, flashes)
    pcm = (np.clip(sound, -1.0, 1.0) * 32767.0).astype("<i2")
    with tempfile.TemporaryDirectory() as work:
        raw_video, raw_sound = os.path.join(work, "video"), os.path.join(work, "sound")
        video.tofile(raw_video)
        pcm.tofile(raw_sound)
        subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y",
                        "-f", "rawvideo", "-pix_fmt", "gray", "-video_size", "%dx%d" % SIZE, "-framerate",
                        str(FPS), "-itsoffset", str(ORIGIN), "-i", raw_video,
                        "-f", "s16le", "-ar", str(analyse.RATE), "-ac", "1", "-i", raw_sound,
                        "-map", "0:v", "-map", "1:a", "-c:v", "rawvideo", "-c:a", "pcm_s16le", path],
                       check=True, timeout=120)


# name, sound late by (ms), silent, steered, stalled (and the stalls told),
# what the analysis must say
CASES = [
    ("in time", 0.0, False, False, None, 0),
    ("in time, steered", 0.0, False, True, None, 0),
    ("sound 8 ms late", 8.0, False, False, None, 0),
    ("sound 150 ms late", 150.0, False, False, None, 1),
    ("sound 120 ms early, steered", -120.0, False, True, None, 1),
    ("silent", 0.0, True, False, None, 1),
    ("a stall, told", 0.0, False, False, True, 0),
    ("a stall, not told", 0.0, False, False, False, 1),
]


def main():
    data = sys.argv[1]
    flashes = np.array(analyse.read_flashes(data))
    white_out = float(np.sort(flashes)[14])
    seconds = white_out + 2.0
    track = analyse.decode_sound(os.path.join(data, "music", "velmora.mp3"))
    failed = []
    with tempfile.TemporaryDirectory() as work:
        for name, late, silent, steered, told, expected in CASES:
            path = os.path.join(work, "recording.nut")
            write_recording(path, track, flashes, white_out, seconds, late, silent, steered, told is not None)
            stalls = []
            if told:
                stalls = ["--stalls", os.path.join(work, "gaps.json")]
                subprocess.run([sys.executable, os.path.join(here, "..", "windows", "gaps.py"), path,
                                "--json", stalls[1]], check=True, stdout=subprocess.DEVNULL, timeout=300)
            result = subprocess.run(
                [sys.executable, os.path.join(here, "analyse.py"), path, data, "--label", name, "--stamped",
                 "--min-flashes", "8", "--fail-broken", "--early-limit", "90", "--median-early-limit", "45"] + stalls,
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
            out = result.stdout.decode(errors="replace")
            print("--- %s: exit %d\n%s" % (name, result.returncode, out))
            status = 0 if result.returncode == 0 else 1
            if status != expected:
                failed.append(name)
                continue
            if expected == 0:
                # Every flash found but the white-out's, each where the sound was put.
                # A told stall's flash is shown apart, late by the stall.
                lines = [line for line in out.splitlines() if line.startswith("flash ")]
                apart = [float(line.split()[1]) for line in lines if line.endswith("not judged")]
                rows = [line.split() for line in lines if not line.endswith("not judged")]
                found = [float(r[1]) for r in rows]
                offsets = [float(r[9]) for r in rows]
                if (len(rows) + len(apart) != 14 or any(abs(f - white_out) < 0.01 for f in found) or
                        max(abs(o - late) for o in offsets) > 6.0 or
                        apart != ([float(np.sort(flashes)[STALL[0] - 1])] if told else [])):
                    failed.append(name + " (flashes found %s, offsets %s, apart %s)" % (found, offsets, apart))
    if failed:
        print("FAIL: " + "; ".join(failed))
        return 1
    print("every case as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
