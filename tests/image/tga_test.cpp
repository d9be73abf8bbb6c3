// TGA reader: byte swaps, row order, unsupported depths and every refusal.
#include <gtest/gtest.h>

#include "image/tga.h"
#include "tests/support/memory_file.h"
#include "tests/support/memory_limit.h"
#include "tests/support/message_boxes.h"
#include "tests/support/tga_fixture.h"

namespace {
using SLoad = SMemoryLoad<CTGA>;

// Wraps loadFromMemory with a reader call that always passes the name "mem.tga", so tests can
// check the fileName the reader keeps. `open` decides how the bytes become a FILE*: openMemory by
// default, or openPipe for the stream whose size cannot be told.
void loadFromBytes(const std::vector<unsigned char> &bytes, SLoad &load, FileOpener open = openMemory)
{
    loadFromMemory(
        bytes, load, [](CTGA &tga, FILE *file) { return tga.loadFromStream(file, "mem.tga"); }, open);
}

TEST(Tga, SwapsBlueAndRedAndKeepsAlphaAndRowOrder)
{
    struct SCase {
        int depth;
        GLenum format;
    };
    // Pairs each accepted depth with the GL format the reader must report: 24 bits give GL_RGB and
    // 32 bits give GL_RGBA.
    for (SCase c : {SCase{24, GL_RGB}, SCase{32, GL_RGBA}}) {
        SCOPED_TRACE(c.depth);
        // Bytes per pixel: 24 / 8 = 3 and 32 / 8 = 4.
        const int pixelSize = c.depth / 8;
        std::vector<unsigned char> file = makeCountingTga(3, 2, c.depth);
        SLoad load;
        loadFromBytes(file, load);
        ASSERT_TRUE(load.ok);
        EXPECT_TRUE(load.boxes.empty());
        EXPECT_EQ(load.reader.width, 3);
        EXPECT_EQ(load.reader.height, 2);
        EXPECT_EQ(load.reader.bpp, c.depth);
        EXPECT_EQ(load.reader.format, c.format);
        EXPECT_EQ(load.reader.fileName, "mem.tga");
        // Pixel k of the file holds B, G, R (, A) = k*size, k*size+1, ...: rows stay in
        // file order, only the first and third byte of each pixel change places.
        for (int k = 0; k < 6; ++k) {
            // Worked case: at 24 bits, pixel 1 starts at byte 3 and holds 3, 4, 5 in the file, so
            // the reader must give 5, 4, 3. At 32 bits it holds 4, 5, 6, 7 and must give 6, 5, 4,
            // 7.
            const unsigned char *p = load.reader.data + k * pixelSize;
            const int first = k * pixelSize;
            EXPECT_EQ(p[0], first + 2);
            EXPECT_EQ(p[1], first + 1);
            EXPECT_EQ(p[2], first);
            if (pixelSize == 4) {
                EXPECT_EQ(p[3], first + 3);
            }
        }
    }
}

TEST(Tga, SinglePixelExamples)
{
    SLoad rgb;
    // File bytes B, G, R = 1, 2, 3 must come out as R, G, B = 3, 2, 1.
    loadFromBytes(makeTga(1, 1, 24, {1, 2, 3}), rgb);
    ASSERT_TRUE(rgb.ok);
    EXPECT_EQ(std::vector<unsigned char>(rgb.reader.data, rgb.reader.data + 3),
              (std::vector<unsigned char>{3, 2, 1}));
    SLoad rgba;
    // Only the first and third bytes swap, so alpha 4 stays last.
    loadFromBytes(makeTga(1, 1, 32, {1, 2, 3, 4}), rgba);
    ASSERT_TRUE(rgba.ok);
    EXPECT_EQ(std::vector<unsigned char>(rgba.reader.data, rgba.reader.data + 4),
              (std::vector<unsigned char>{3, 2, 1, 4}));
}

TEST(Tga, UnsupportedDepthsShowTheDepthMessage)
{
    // Every depth other than 24 and 32 is refused with the depth message, including 0, 16 and 31,
    // which are one bit off.
    for (int depth : {0, 8, 15, 16, 31, 255}) {
        SCOPED_TRACE(depth);
        SLoad load;
        loadFromBytes(makeTga(2, 2, depth, std::vector<unsigned char>(64, 7)), load);
        expectRefusedWith(load, expectedBox(EMessageBox::TgaDepth));
        // The header values are still kept on refusal, so the depth is judged after width, height
        // and bpp have been read, and no pixel buffer is left behind.
        EXPECT_EQ(load.reader.bpp, depth);
        EXPECT_EQ(load.reader.width, 2);
        EXPECT_EQ(load.reader.data, nullptr);
    }
}

TEST(Tga, CorruptFilesAreRefused)
{
    // 4 x 3 pixels at 3 bytes each, after the 18-byte header, gives 18 + 36 = 54 bytes. The cases
    // below are cut from this file.
    std::vector<unsigned char> valid = makeCountingTga(4, 3, 24);
    struct SCase {
        const char *name;
        std::vector<unsigned char> bytes;
    };
    // These cases are refused with the corrupt message, not the depth one. For scale, 65535 *
    // 65535 * 4 = 17,179,344,900, and 4000 * 4000 * 3 = 48,000,000 bytes are claimed against 82
    // present. A side of 8193 is refused even with every pixel present, and even when width 0
    // makes the pixel count zero.
    std::vector<SCase> cases = {
        {"empty", {}},
        {"header cut after 12 bytes", std::vector<unsigned char>(valid.begin(), valid.begin() + 12)},
        {"header cut at 17 bytes", std::vector<unsigned char>(valid.begin(), valid.begin() + 17)},
        {"pixels one byte short", std::vector<unsigned char>(valid.begin(), valid.end() - 1)},
        {"no pixels", std::vector<unsigned char>(valid.begin(), valid.begin() + 18)},
        // 65535 x 65535 x 4 bytes does not fit in 32 bits.
        {"size beyond 32 bits", makeTga(65535, 65535, 32, std::vector<unsigned char>(64, 1))},
        {"size claims far more than the file", makeTga(4000, 4000, 24, std::vector<unsigned char>(64, 1))},
        // Wider or taller than any texture the demo makes, every pixel there.
        {"one past the widest", makeCountingTga(8193, 1, 24)},
        {"one past the tallest", makeCountingTga(1, 8193, 32)},
        {"no pixels but too tall", makeTga(0, 8193, 24, {})},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        SLoad load;
        loadFromBytes(c.bytes, load);
        expectRefusedWith(load, expectedBox(EMessageBox::TgaCorrupt));
        EXPECT_EQ(load.reader.data, nullptr);
    }
}

TEST(Tga, WidthOrHeightZeroLoadsAnEmptyImageSilently)
{
    // A zero side means zero pixel bytes are needed, so the 8 bytes given are more than enough.
    // The load succeeds with no message, unlike 0 x 8193 above.
    for (const auto &size : {std::make_pair(0, 3), std::make_pair(4, 0), std::make_pair(0, 0)}) {
        SCOPED_TRACE(testing::Message() << size.first << " x " << size.second);
        SLoad load;
        loadFromBytes(makeTga(size.first, size.second, 32, std::vector<unsigned char>(8, 1)), load);
        EXPECT_TRUE(load.ok);
        EXPECT_TRUE(load.boxes.empty());
        EXPECT_EQ(load.reader.width, size.first);
        EXPECT_EQ(load.reader.height, size.second);
        // The cast is needed because GL_RGBA is a plain integer macro, while format is a GLenum.
        EXPECT_EQ(load.reader.format, static_cast<GLenum>(GL_RGBA));
    }
}

TEST(Tga, StreamThatCannotTellItsSizeIsRefused)
{
    SLoad load;
    // The bytes are complete, but they come through a pipe. The test expects a stream without a
    // known size to be refused like a short file.
    loadFromBytes(makeCountingTga(2, 2, 24), load, openPipe);
    expectRefusedWith(load, expectedBox(EMessageBox::TgaCorrupt));
    EXPECT_EQ(load.reader.data, nullptr);
}

TEST(Tga, HeaderFieldsOtherThanSizeAndDepthAreIgnored)
{
    // An ID length, a colour map and an RLE type are not honoured: the bytes after
    // offset 18 are still raw pixels, and trailing bytes are left unread.
    std::vector<unsigned char> file = makeTga(1, 1, 24, {10, 20, 30, 99, 99});
    // Byte 0 claims a 3-byte image ID and byte 1 a colour map. In the TGA layout, type 10 is
    // run-length encoded true colour. Bit 0x20 of byte 17 is the top-left origin flag, yet rows
    // still stay in file order.
    file[0] = 3;
    file[1] = 1;
    file[2] = 10;
    file[17] = 0x20;
    SLoad load;
    loadFromBytes(file, load);
    ASSERT_TRUE(load.ok);
    // The pixel is still taken from offset 18, past no ID and no map, and swapped: 10, 20, 30
    // become 30, 20, 10.
    EXPECT_EQ(load.reader.data[0], 30);
    EXPECT_EQ(load.reader.data[2], 10);
}

TEST(Tga, LoadImageReadsAFileAndAMissingFileShowsNothing)
{
    std::string path = writeScratchFile("small.tga", makeTga(1, 1, 24, {1, 2, 3}));
    CMessageBoxRecorder recorder;
    CTGA image;
    EXPECT_TRUE(image.loadImage(path.c_str()));
    EXPECT_EQ(image.fileName, path);
    EXPECT_EQ(image.data[0], 3);

    CTGA missing;
    // A file that does not open fails quietly. The name is still recorded and no box is shown,
    // unlike the object loader's ObjectNotOpened.
    EXPECT_FALSE(missing.loadImage("data/no/such/file.tga"));
    EXPECT_EQ(missing.fileName, "data/no/such/file.tga");
    EXPECT_EQ(missing.data, nullptr);
    EXPECT_EQ(missing.width, 0);
    EXPECT_TRUE(recorder.boxes.empty());
}
}  // namespace

// A sound file is not called corrupt because its pixels do not fit in memory.
TEST(Tga, ShortOfMemoryIsSaidSo)
{
    // 64 << 20 = 67,108,864 bytes of address space. Where no such cap can be set, the test is
    // skipped rather than failed.
    if (!capAddressSpace(64 << 20))
        GTEST_SKIP() << "no address-space limit here";
    // 8192 x 8192 x 4 bytes claimed and there (a sparse file): 256 MB.
    const int side = 8192;
    const std::string path = writeScratchFile("large.tga", makeTga(side, side, 32, {}));
    // Grows the file to 18 + 268,435,456 bytes, so the size checks pass and only the 256 MB
    // allocation, four times the cap, can fail.
    std::filesystem::resize_file(path, 18 + static_cast<uintmax_t>(side) * side * 4);
    CMessageBoxRecorder recorder;
    CTGA tga;
    const bool loaded = tga.loadImage(path.c_str());
    // The scratch file is removed before the ASSERT below, which would otherwise return early and
    // leave it on disk.
    std::filesystem::remove_all(scratchDir());
    EXPECT_FALSE(loaded);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    // The out-of-memory box names the file's path.
    EXPECT_EQ(recorder.boxes[0], expectedBox(EMessageBox::TgaOutOfMemory, path));
}
