// MP3 decoding through ACM: the codec ships with every Windows since 98, so
// the demo needs no decoder of its own.
#include "platform/windows/mp3.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <windows.h>

#include <mmreg.h>
#include <msacm.h>

namespace {
// Row 0 is indexed by the header's 4-bit bitrate index for MPEG 1, row 1 for MPEG 2 and 2.5;
// values are kbit/s, and indices 0 and 15 are rejected before lookup.
const int kBitrates[2][16] = {
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},  // MPEG 1
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};     // MPEG 2 and 2.5
// MPEG 1 sample rates by the header's 2-bit rate index; readFrameHeader halves them for MPEG 2 and
// quarters them for MPEG 2.5, so index 0 gives 22050 or 11025.
const int kRates[3] = {44100, 48000, 32000};

struct SFrame {
    SMp3Format format;
    size_t bytes;
};

// The caller must provide at least 4 readable bytes at p; only layer III frames with a usable
// bitrate and rate are accepted.
bool readFrameHeader(const unsigned char *p, SFrame &frame)
{
    // The 11-bit frame sync: all of byte 0 and the top three bits of byte 1.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    const int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layer = (p[1] >> 1) & 3;    // 1: layer III
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    // Version 1 and rate index 3 are reserved, bitrate index 0 is free format and 15 is invalid,
    // so none of them can give a frame length.
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    const bool mpeg1 = version == 3;
    const int rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int bitrate = kBitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
    const int padding = (p[2] >> 1) & 1;
    // Channel mode 3 in the top two bits of byte 3 is mono; every other mode decodes to two
    // channels.
    frame.format = {rate, (p[3] >> 6) == 3 ? 1 : 2, bitrate};
    // Frame length in bytes, e.g. MPEG 1 at 128000 bit/s and 44100 Hz: 144 * 128000 / 44100 = 417,
    // plus 1 when the padding bit is set.
    frame.bytes = static_cast<size_t>((mpeg1 ? 144 : 72) * bitrate / rate + padding);
    return true;
}

// Returns 0 when there is no tag, so scanning starts at byte 0.
size_t id3v2Size(const std::vector<unsigned char> &bytes)
{
    if (bytes.size() < 10 || std::memcmp(bytes.data(), "ID3", 3) != 0)
        return 0;
    // The tag size is stored as four 7-bit bytes, each top bit ignored; it excludes the 10-byte
    // header.
    const size_t body = (static_cast<size_t>(bytes[6] & 0x7F) << 21) | ((bytes[7] & 0x7F) << 14) |
                        ((bytes[8] & 0x7F) << 7) | (bytes[9] & 0x7F);
    // Flag bit 0x10 marks a 10-byte footer after the body.
    return 10 + body + ((bytes[5] & 0x10) ? 10 : 0);
}

bool readFile(const char *path, std::vector<unsigned char> &bytes)
{
    FILE *file = std::fopen(path, "rb");
    if (!file)
        return false;
    unsigned char chunk[65536];
    size_t got;
    // The file is read whole in 64 KiB pieces; an error stops the loop like end of file, and
    // ferror tells the two apart.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// One acmStreamConvert over `source`, appending what comes out to `pcm`.
bool convert(HACMSTREAM stream, std::vector<unsigned char> &source, DWORD flags, std::vector<int16_t> &pcm,
             DWORD &used, DWORD &produced)
{
    DWORD outBytes = 0;
    // An empty source skips the size query and leaves only the fixed headroom for output.
    if (!source.empty() && acmStreamSize(stream, static_cast<DWORD>(source.size()), &outBytes,
                                         ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR)
        return false;
    // The codec keeps decoded frames it could not hand out; room for a few more.
    std::vector<unsigned char> out(outBytes + 4 * 1152 * 2 * sizeof(int16_t));
    ACMSTREAMHEADER header = {};
    header.cbStruct = sizeof header;
    header.pbSrc = source.data();
    header.cbSrcLength = static_cast<DWORD>(source.size());
    header.pbDst = out.data();
    header.cbDstLength = static_cast<DWORD>(out.size());
    if (acmStreamPrepareHeader(stream, &header, 0) != MMSYSERR_NOERROR)
        return false;
    const bool ok = acmStreamConvert(stream, &header, flags) == MMSYSERR_NOERROR;
    used = header.cbSrcLengthUsed;
    produced = header.cbDstLengthUsed;
    // The lengths are set back to their prepared values before unpreparing, since the conversion
    // may have changed the header.
    header.cbSrcLength = static_cast<DWORD>(source.size());
    header.cbDstLength = static_cast<DWORD>(out.size());
    acmStreamUnprepareHeader(stream, &header, 0);
    const int16_t *samples = reinterpret_cast<const int16_t *>(out.data());
    // Whatever was produced is appended even when the conversion failed; the byte count is halved
    // to count samples.
    pcm.insert(pcm.end(), samples, samples + produced / sizeof(int16_t));
    return ok;
}
}  // namespace

bool findMp3Format(const std::vector<unsigned char> &bytes, SMp3Format &format)
{
    // Scans byte by byte; a lone sync pattern is not trusted until a second frame header with the
    // same rate sits exactly one frame length later.
    for (size_t at = id3v2Size(bytes); at + 4 <= bytes.size(); ++at) {
        SFrame first, second;
        if (!readFrameHeader(&bytes[at], first))
            continue;
        const size_t next = at + first.bytes;
        if (next + 4 > bytes.size() || !readFrameHeader(&bytes[next], second) ||
            second.format.rate != first.format.rate)
            continue;
        format = first.format;
        return true;
    }
    return false;
}

bool decodeMp3File(const char *path, SPcm &pcm)
{
    std::vector<unsigned char> bytes;
    SMp3Format format;
    if (!path || !readFile(path, bytes) || !findMp3Format(bytes, format))
        return false;

    MPEGLAYER3WAVEFORMAT mp3 = {};
    mp3.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    mp3.wfx.nChannels = static_cast<WORD>(format.channels);
    mp3.wfx.nSamplesPerSec = static_cast<DWORD>(format.rate);
    mp3.wfx.nAvgBytesPerSec = static_cast<DWORD>(format.bitrate / 8);
    mp3.wfx.nBlockAlign = 1;
    mp3.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    mp3.wID = MPEGLAYER3_ID_MPEG;
    mp3.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
    mp3.nBlockSize = static_cast<WORD>(144 * format.bitrate / format.rate);
    mp3.nFramesPerBlock = 1;

    WAVEFORMATEX out = {};
    out.wFormatTag = WAVE_FORMAT_PCM;
    out.nChannels = static_cast<WORD>(format.channels);
    out.nSamplesPerSec = static_cast<DWORD>(format.rate);
    out.wBitsPerSample = 16;
    out.nBlockAlign = static_cast<WORD>(format.channels * 2);
    out.nAvgBytesPerSec = out.nSamplesPerSec * out.nBlockAlign;

    HACMSTREAM stream = nullptr;
    if (acmStreamOpen(&stream, nullptr, &mp3.wfx, &out, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) !=
        MMSYSERR_NOERROR)
        return false;

    pcm.rate = format.rate;
    pcm.channels = format.channels;
    pcm.samples.clear();
    pcm.samples.reserve(bytes.size() * 12);
    const size_t kChunk = 64 * 1024;
    std::vector<unsigned char> source;
    size_t at = 0;
    bool ok = true;
    // Each pass appends up to 64 KiB to what the codec left unused last time, so a frame split
    // across chunks is completed on the next pass.
    while (ok && at < bytes.size()) {
        const size_t take = std::min(kChunk, bytes.size() - at);
        source.insert(source.end(), bytes.begin() + at, bytes.begin() + at + take);
        at += take;
        DWORD used = 0, produced = 0;
        ok = convert(stream, source, ACM_STREAMCONVERTF_BLOCKALIGN, pcm.samples, used, produced);
        // Only consumed bytes are dropped; the tail waits for more input or the final flush.
        source.erase(source.begin(), source.begin() + used);
    }
    // The rest of the input, then whatever the codec still holds.
    for (int rounds = 0; ok && rounds < 64; ++rounds) {
        DWORD used = 0, produced = 0;
        ok = convert(stream, source, ACM_STREAMCONVERTF_END, pcm.samples, used, produced);
        source.erase(source.begin(), source.begin() + used);
        if (produced == 0 && source.empty())
            break;
    }
    acmStreamClose(stream, 0);
    // A stream that converts without error but yields no samples still counts as a failure.
    return ok && !pcm.samples.empty();
}
