// The 18-byte header of an uncompressed true-colour TGA file, the one layout
// the reader takes apart and the writers (the generator, the tests' files)
// put together.
#pragma once

#include <array>
#include <cstddef>

const size_t kTgaHeaderSize = 18;

struct STgaHeader {
    int width = 0;
    int height = 0;
    int depth = 0;      // bits per pixel
    int alphaBits = 0;  // the descriptor's low bits; its origin bit stays clear (bottom row first)
};

namespace tgaheader {
const size_t kImageType = 2;
const size_t kWidth = 12;
const size_t kHeight = 14;
const size_t kDepth = 16;
const size_t kDescriptor = 17;
const unsigned char kTrueColour = 2;  // uncompressed
}  // namespace tgaheader

inline std::array<unsigned char, kTgaHeaderSize> encodeTgaHeader(const STgaHeader &header)
{
    std::array<unsigned char, kTgaHeaderSize> bytes = {};
    bytes[tgaheader::kImageType] = tgaheader::kTrueColour;
    bytes[tgaheader::kWidth] = static_cast<unsigned char>(header.width & 0xff);
    bytes[tgaheader::kWidth + 1] = static_cast<unsigned char>((header.width >> 8) & 0xff);
    bytes[tgaheader::kHeight] = static_cast<unsigned char>(header.height & 0xff);
    bytes[tgaheader::kHeight + 1] = static_cast<unsigned char>((header.height >> 8) & 0xff);
    bytes[tgaheader::kDepth] = static_cast<unsigned char>(header.depth);
    bytes[tgaheader::kDescriptor] = static_cast<unsigned char>(header.alphaBits & 0x0f);
    return bytes;
}

// The fields the reader uses from kTgaHeaderSize bytes.
inline STgaHeader decodeTgaHeader(const unsigned char *bytes)
{
    STgaHeader header;
    header.width = bytes[tgaheader::kWidth] | (bytes[tgaheader::kWidth + 1] << 8);
    header.height = bytes[tgaheader::kHeight] | (bytes[tgaheader::kHeight + 1] << 8);
    header.depth = bytes[tgaheader::kDepth];
    header.alphaBits = bytes[tgaheader::kDescriptor] & 0x0f;
    return header;
}
