// LAME encoder wrapper, and the track's file.
#include "tools/datagen/mp3.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include <lame/lame.h>

#include "tools/datagen/beatgrid.h"
#include "tools/output/whole_file.h"

namespace {

// The whole stream, or nothing when the encoder fails.
std::vector<unsigned char> encode(const SStereo &audio, int kbps)
{
    // An empty vector is the only failure signal here; writeMp3 treats an empty result as failure,
    // so each exit after lame_init must close the encoder before returning it.
    lame_global_flags *lame = lame_init();
    if (!lame)
        return {};
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 7);
    lame_set_write_id3tag_automatic(lame, 0);
    lame_set_bWriteVbrTag(lame, 0);
    // A negative result means LAME rejected the settings above.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return {};
    }
    std::vector<unsigned char> out;
    const size_t n = audio.left.size(), chunk = 8192;
    // LAME's worst-case output for one call is 1.25 times its sample count plus 7200 bytes: 8192
    // samples give 17440 bytes. The same buffer also takes the flush.
    std::vector<unsigned char> buffer(size_t(1.25 * chunk + 7200));
    for (size_t i = 0; i < n; i += chunk) {
        // The last chunk may be shorter; 20000 samples go in as 8192, 8192 and 3616.
        const int count = int(std::min(chunk, n - i));
        const int bytes = lame_encode_buffer_ieee_float(lame, audio.left.data() + i, audio.right.data() + i,
                                                        count, buffer.data(), int(buffer.size()));
        if (bytes < 0) {
            lame_close(lame);
            return {};
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);
    }
    // The flush drains the frames still held inside the encoder, padding the last one.
    const int bytes = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
    if (bytes > 0)
        out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);
    lame_close(lame);
    return out;
}

}  // namespace

bool writeMp3(const std::string &path, const SStereo &audio, int kbps)
{
    const std::vector<unsigned char> out = encode(audio, kbps);
    if (out.empty())
        return false;
    // Never half a track under its own name; errno tells the caller why.
    CWholeFile file(path);
    std::string error;
    if (file.open(error) && file.write(out.data(), out.size()) && file.commit(error))
        return true;
    // A failure code of zero becomes EIO, so the caller never reads errno as zero after a failure.
    errno = file.failureCode() != 0 ? file.failureCode() : EIO;
    return false;
}
