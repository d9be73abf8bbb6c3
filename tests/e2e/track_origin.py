#!/usr/bin/python3
"""When the track's first sample was due, as a sound recording shows it.

The recording (wall-clock timestamps, as ffmpeg's PulseAudio input with
-copyts stamps them) is cut into windows of a quarter second (the layer plays
the track up to a few tenths of a percent fast or slow while it follows the
card or the picture, which over a whole second no longer matches); each is looked for in the
decoded track within 3 s of where GUESS (a wall-clock time of the track's
first sample) puts it. Prints the median of the origins that the windows
found there give, and how many windows were found of how many; fails when
not even half were (silence, or sound from elsewhere in the track). A loaded
machine may break a window with an underrun, so one is not enough to fail.

usage: track_origin.py RECORDING DATA_DIR GUESS
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sync"))
import analyse  # noqa: E402

SEARCH = 3 * analyse.RATE
WINDOW = analyse.RATE // 4
GOOD_MATCH = 0.9  # the track itself matches near 1; its repeats elsewhere reach 0.87


def main():
    recording, data, guess = sys.argv[1], sys.argv[2], float(sys.argv[3])
    track = analyse.decode_sound(os.path.join(data, "music", "velmora.mp3"))
    recorded = analyse.decode_sound(recording)
    clock = analyse.sound_clock(recording, len(recorded))
    rate = analyse.RATE
    origins, windows = [], 0
    for at in range(rate // 2, len(recorded) - WINDOW, WINDOW):
        windows += 1
        window = recorded[at:at + WINDOW]
        expected = int(round((clock[at] - guess) * rate))
        lo = max(0, expected - SEARCH)
        hi = min(len(track), expected + WINDOW + SEARCH)
        if np.sum(window ** 2) < 1e-4 or hi - lo < WINDOW:
            continue
        corr = analyse.normalised_xcorr(window, track[lo:hi])
        k = int(np.argmax(corr))
        if corr[k] >= GOOD_MATCH:
            origins.append(clock[at] - (lo + k) / rate)
    if windows == 0 or 2 * len(origins) < windows:
        sys.exit("track_origin: %d of %d windows found in the track near their time" % (len(origins), windows))
    print("%.4f %d/%d" % (float(np.median(origins)), len(origins), windows))


if __name__ == "__main__":
    main()
