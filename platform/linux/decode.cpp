// MP3 files decoded whole with libmpg123, gapless (the encoder's delay and
// padding taken off, as players do), so that frame 0 is the track's start.
#include <mpg123.h>

#include <cstdint>
#include <vector>

#include "platform/sound_output.h"

bool soundDecode(const char *path, int rate, std::vector<int16_t> &frames)
{
    frames.clear();
    mpg123_handle *decoder = mpg123_new(nullptr, nullptr);
    if (!decoder)
        return false;
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_FORCE_STEREO, 0.0);
    mpg123_format_none(decoder);
    bool ok = mpg123_format(decoder, rate, MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK &&
              mpg123_open(decoder, path) == MPG123_OK;
    unsigned char buffer[1 << 16];
    while (ok) {
        size_t got = 0;
        const int status = mpg123_read(decoder, buffer, sizeof buffer, &got);
        const int16_t *samples = reinterpret_cast<const int16_t *>(buffer);
        frames.insert(frames.end(), samples, samples + got / sizeof(int16_t));
        if (status == MPG123_DONE)
            break;
        ok = status == MPG123_OK || status == MPG123_NEW_FORMAT;
    }
    mpg123_close(decoder);
    mpg123_delete(decoder);
    // Text or noise under an MP3's name decodes to nothing, or ends in an error.
    ok = ok && frames.size() >= 2;
    if (!ok)
        frames.clear();
    return ok;
}
