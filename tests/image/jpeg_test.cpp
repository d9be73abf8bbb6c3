// JPEG reader: the report on the standard output stream, packed rows,
// greyscale, and refusal of files the library cannot decode.
#include <gtest/gtest.h>

#include <cstdlib>

#include "image/jpeg.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/memory_file.h"
#include "tests/support/memory_limit.h"
#include "tests/support/message_boxes.h"

namespace {
// One load's outcome: the result, the image, both captured streams and the message boxes raised
// during the call.
struct SLoad {
    bool ok;
    Cjpeg image;
    std::string out;
    std::string err;
    std::vector<SMessageBox> boxes;
};

// The recorder is created before the load, so only boxes raised by this call are kept; both
// streams are captured for exactly its duration.
void loadPath(const std::string &path, SLoad &load)
{
    CMessageBoxRecorder recorder;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    load.ok = load.image.loadImage(path.c_str());
    load.err = testing::internal::GetCapturedStderr();
    load.out = testing::internal::GetCapturedStdout();
    load.boxes = recorder.boxes;
}

TEST(Jpeg, ReportsEveryLoadLineByLine)
{
    std::string path = writeScratchFile("sub/odd.jpg", makeJpeg(5, 3, 3));
    SLoad load;
    loadPath(path, load);
    ASSERT_TRUE(load.ok);
    // The report appears only on success, once the size is known. It gives the path as passed,
    // then width, height and bits per pixel, then a blank line.
    EXPECT_EQ(load.out, "Loading " + path + "\nWidth: 5\nHeight: 3\nbpp: 24\n\n");
    EXPECT_TRUE(load.boxes.empty());
    EXPECT_EQ(load.image.width, 5);
    EXPECT_EQ(load.image.height, 3);
    EXPECT_EQ(load.image.bpp, 24);
    // 15 bytes a row: packed, no padding to 4.
    EXPECT_EQ(load.image.rowStride, 15);
    ASSERT_NE(load.image.data, nullptr);
}

TEST(Jpeg, DecodesTopRowFirstInRgbOrder)
{
    // Quality 100 keeps the smooth gradient within a few levels of what was encoded.
    std::string path = writeScratchFile("gradient.jpg", makeJpeg(16, 16, 3, 100));
    SLoad load;
    loadPath(path, load);
    ASSERT_TRUE(load.ok);
    for (int y : {0, 7, 15}) {
        for (int x : {0, 9}) {
            for (int c = 0; c < 3; ++c) {
                // The expected value follows the gradient formula the test takes the fixture to
                // encode. For x = 9, y = 7, c = 2 it is 36 + 42 + 80 = 158; & 0xff wraps larger
                // sums.
                int expected = (x * 4 + y * 6 + c * 40) & 0xff;
                // Rows are indexed from 0 through rowStride, so this also checks that the first
                // row in memory is the image's top row.
                int got = load.image.data[y * load.image.rowStride + x * 3 + c];
                EXPECT_NEAR(got, expected, 8) << x << "," << y << " c" << c;
            }
        }
    }
}

TEST(Jpeg, GreyscaleHasOneSamplePerPixel)
{
    std::string path = writeScratchFile("grey.jpg", makeJpeg(7, 4, 1));
    SLoad load;
    loadPath(path, load);
    ASSERT_TRUE(load.ok);
    // One 8-bit sample per pixel: a 7-pixel row is 7 bytes.
    EXPECT_EQ(load.image.bpp, 8);
    EXPECT_EQ(load.image.rowStride, 7);
    EXPECT_EQ(load.out, "Loading " + path + "\nWidth: 7\nHeight: 4\nbpp: 8\n\n");
}

// A file that cannot be opened raises JpegNotOpened with the path as given, prints no report and
// leaves data null.
TEST(Jpeg, MissingFileShowsOneMessageAndNoReport)
{
    SLoad load;
    loadPath("data/no/such.jpg", load);
    EXPECT_FALSE(load.ok);
    ASSERT_EQ(load.boxes.size(), 1u);
    EXPECT_EQ(load.boxes[0], expectedBox(EMessageBox::JpegNotOpened, "data/no/such.jpg"));
    EXPECT_EQ(load.out, "");
    EXPECT_EQ(load.image.data, nullptr);
}

TEST(Jpeg, UndecodableFilesAreRefusedWithTheLibrarysMessage)
{
    std::vector<unsigned char> valid = makeJpeg(8, 8, 3);
    std::vector<unsigned char> huge = valid;
    setJpegSize(huge, 20000, 20000);
    std::vector<unsigned char> wide = valid;
    // 8193 is one past the 8192 side the reader still decodes, in either direction.
    setJpegSize(wide, 8193, 8);
    std::vector<unsigned char> tall = valid;
    setJpegSize(tall, 8, 8193);
    struct SCase {
        const char *name;
        std::vector<unsigned char> bytes;
        // Marks the cases where the library itself rejects the bytes. The four-component and
        // oversized cases get no check of the standard error stream.
        bool libraryMessage;
    };
    std::vector<SCase> cases = {
        {"empty", {}, true},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'}, true},
        {"header cut", std::vector<unsigned char>(valid.begin(), valid.begin() + 30), true},
        {"four components", makeJpeg(8, 8, 4), false},
        {"claims 20000 x 20000", huge, false},
        {"one past the widest", wide, false},
        {"one past the tallest", tall, false},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = writeScratchFile("bad.jpg", c.bytes);
        SLoad load;
        loadPath(path, load);
        EXPECT_FALSE(load.ok);
        ASSERT_EQ(load.boxes.size(), 1u);
        // Every refusal raises the same box, JpegNotDecoded with the path, whether the library or
        // the reader's own checks reject the file.
        EXPECT_EQ(load.boxes[0], expectedBox(EMessageBox::JpegNotDecoded, path));
        EXPECT_EQ(load.out, "");
        EXPECT_EQ(load.image.data, nullptr);
        // The library's own message still reaches the standard error stream.
        if (c.libraryMessage) {
            EXPECT_NE(load.err, "");
        }
    }
}

TEST(Jpeg, DamagedDataIsAWarningAndStillLoads)
{
    std::vector<unsigned char> file = makeJpeg(64, 64, 3);
    // Halving the file keeps the header, so the size is still read. The library reports the damage
    // on the standard error stream, but the load succeeds with no message box.
    file.resize(file.size() / 2);
    std::string path = writeScratchFile("half.jpg", file);
    SLoad load;
    loadPath(path, load);
    EXPECT_TRUE(load.ok);
    EXPECT_TRUE(load.boxes.empty());
    EXPECT_EQ(load.image.width, 64);
    EXPECT_NE(load.err, "");
}

TEST(Jpeg, ReleaseFreesThePixels)
{
    std::string path = writeScratchFile("small.jpg", makeJpeg(2, 2, 3));
    SLoad load;
    loadPath(path, load);
    ASSERT_TRUE(load.ok);
    // release nulls data, and a second release on the emptied image must be harmless.
    load.image.release();
    EXPECT_EQ(load.image.data, nullptr);
    load.image.release();
}
}  // namespace

// A header that fits but pixels that do not fit in memory: said as such, not
// as a file that cannot be decoded.
TEST(Jpeg, ShortOfMemoryIsSaidSo)
{
    // The address space is capped at 64 MB, and the claimed 8192 x 8192 x 3 bytes, 201,326,592,
    // cannot be allocated under it.
    if (!capAddressSpace(64 << 20))
        GTEST_SKIP() << "no address-space limit here";
    std::vector<unsigned char> file = makeJpeg(16, 16, 3);
    setJpegSize(file, 8192, 8192);  // 192 MB of pixels
    const std::string path = writeScratchFile("large.jpg", file);
    SLoad load;
    loadPath(path, load);
    // The scratch files are removed before the checks, so an ASSERT that returns early cannot
    // leave them behind.
    std::filesystem::remove_all(scratchDir());
    EXPECT_FALSE(load.ok);
    ASSERT_EQ(load.boxes.size(), 1u);
    // A failed allocation raises JpegOutOfMemory, not JpegNotDecoded, and prints no report.
    EXPECT_EQ(load.boxes[0], expectedBox(EMessageBox::JpegOutOfMemory, path));
    EXPECT_TRUE(load.out.empty());
}
