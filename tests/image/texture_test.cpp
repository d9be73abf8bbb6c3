// Texture factory on the offscreen GL context: uploads, parameters, alignment
// and what a failed load leaves behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "image/jpeg.h"
#include "image/texture.h"
#include "tests/support/gl_context.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/memory_file.h"
#include "tests/support/message_boxes.h"
#include "tests/support/tga_fixture.h"

namespace {
GLint integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

GLint levelParameter(GLenum name)
{
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
    return value;
}

// The pack alignment is set to 1 first. Rows such as a 5-pixel RGB row of 15 bytes are then read
// back packed into w * h * components bytes, instead of padded to 4, which would overrun the
// vector.
std::vector<unsigned char> boundTexels(GLenum format, int components)
{
    const int w = levelParameter(GL_TEXTURE_WIDTH);
    const int h = levelParameter(GL_TEXTURE_HEIGHT);
    std::vector<unsigned char> texels(static_cast<size_t>(w) * h * components);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

GLint textureParameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// The texture of a JPEG file and, in `reference`, the image the reader makes
// of it; their reports on the standard output stream are swallowed.
GLuint loadJpegTextureQuietly(const std::string &path, Cjpeg &reference)
{
    // The file is decoded twice, once into the texture and once by the reader into `reference`.
    // The lossy result can only be compared with what the reader itself produces.
    testing::internal::CaptureStdout();
    const GLuint name = loadJpegTexture(path.c_str());
    reference.loadImage(path.c_str());
    testing::internal::GetCapturedStdout();
    return name;
}

class Texture : public testing::Test {
protected:
    // The recorder is a member, so recorder.boxes collects every message box raised during a test.
    void SetUp() override { ASSERT_TRUE(context.ok()); }
    CTestGLContext context;
    CMessageBoxRecorder recorder;
};

TEST_F(Texture, FirstJpegWithOddRowsUploadsPackedAndLeavesAlignmentOne)
{
    std::string path = writeScratchFile("odd.jpg", makeJpeg(5, 3, 3));
    // A fresh context starts with unpack alignment 4, and a successful JPEG load leaves it at 1.
    // The 45 bytes compared below are 5 x 3 pixels of 3 bytes.
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 4);
    Cjpeg reference;
    const GLuint name = loadJpegTextureQuietly(path, reference);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 1);
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), name);
    EXPECT_EQ(levelParameter(GL_TEXTURE_WIDTH), 5);
    EXPECT_EQ(levelParameter(GL_TEXTURE_HEIGHT), 3);
    EXPECT_EQ(boundTexels(GL_RGB, 3), std::vector<unsigned char>(reference.data, reference.data + 45));
    // JPEG textures filter linearly both ways and repeat on both axes.
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
}

TEST_F(Texture, GreyscaleJpegBecomesGreyRgb)
{
    std::string path = writeScratchFile("grey.jpg", makeJpeg(3, 2, 1));
    Cjpeg reference;
    const GLuint name = loadJpegTextureQuietly(path, reference);
    ASSERT_NE(name, 0u);
    std::vector<unsigned char> texels = boundTexels(GL_RGB, 3);
    ASSERT_EQ(texels.size(), 18u);
    // The texture is RGB, so each of the 3 x 2 grey samples is copied into all three channels: 6
    // texels, 18 bytes.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(texels[k * 3], reference.data[k]);
        EXPECT_EQ(texels[k * 3 + 1], reference.data[k]);
        EXPECT_EQ(texels[k * 3 + 2], reference.data[k]);
    }
}

// No load is cached by path: each call, JPEG or TGA, creates a new texture name.
TEST_F(Texture, SameFileTwiceGivesTwoNames)
{
    std::string jpeg = writeScratchFile("twice.jpg", makeJpeg(4, 4, 3));
    std::string tga = writeScratchFile("twice.tga", makeCountingTga(2, 2, 32));
    testing::internal::CaptureStdout();
    GLuint a = loadJpegTexture(jpeg.c_str());
    GLuint b = loadJpegTexture(jpeg.c_str());
    testing::internal::GetCapturedStdout();
    GLuint c = loadTgaTexture(tga.c_str());
    GLuint d = loadTgaTexture(tga.c_str());
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_NE(c, 0u);
    EXPECT_NE(c, d);
    EXPECT_NE(b, c);
}

// The 1 x 2 RGB image has 3-byte rows: read under 4-byte alignment its second
// row would come from past the buffer.
TEST_F(Texture, TgaAlphaIsOneForRgbAndKeptForRgba)
{
    std::string rgb = writeScratchFile("rgb.tga", makeTga(1, 2, 24, {1, 2, 3, 4, 5, 6}));
    std::string rgba = writeScratchFile("rgba.tga", makeTga(2, 1, 32, {1, 2, 3, 40, 5, 6, 7, 80}));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    ASSERT_NE(loadTgaTexture(rgb.c_str()), 0u);
    // A 24-bit file still gives a four-component texture. Each texel comes back with its first and
    // third stored bytes swapped, {1, 2, 3} as 3, 2, 1, and alpha 255.
    EXPECT_EQ(levelParameter(GL_TEXTURE_INTERNAL_FORMAT), 4);
    EXPECT_EQ(boundTexels(GL_RGBA, 4), (std::vector<unsigned char>{3, 2, 1, 255, 6, 5, 4, 255}));
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    // The loader replaced the GL_REPLACE set above with GL_MODULATE.
    EXPECT_EQ(mode, GL_MODULATE);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    ASSERT_NE(loadTgaTexture(rgba.c_str()), 0u);
    // A 32-bit file keeps its stored alpha, 40 and 80, with the same byte swap.
    EXPECT_EQ(boundTexels(GL_RGBA, 4), (std::vector<unsigned char>{3, 2, 1, 40, 7, 6, 5, 80}));
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(Texture, BlankTextureIsBlackAndSquare)
{
    // The new name is left bound, and side x side RGB texels are all zero.
    GLuint name = createBlankTexture(256);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), name);
    EXPECT_EQ(levelParameter(GL_TEXTURE_WIDTH), 256);
    EXPECT_EQ(levelParameter(GL_TEXTURE_HEIGHT), 256);
    std::vector<unsigned char> texels = boundTexels(GL_RGB, 3);
    EXPECT_EQ(texels, std::vector<unsigned char>(256 * 256 * 3, 0));
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
}

TEST_F(Texture, FailedLoadsReturnZeroAndLeaveBindingAndAlignment)
{
    // The 16-bit TGA is refused for its depth, and the 24-bit one, holding 2 of its 12 bytes, as
    // corrupt.
    std::string badJpeg = writeScratchFile("bad.jpg", {'x', 'y', 'z'});
    std::string badTga = writeScratchFile("bad.tga", makeTga(2, 2, 16, {}));
    std::string shortTga = writeScratchFile("short.tga", makeTga(2, 2, 24, {1, 2}));
    GLuint kept = 0;
    glGenTextures(1, &kept);
    glBindTexture(GL_TEXTURE_2D, kept);
    // The standard error stream is captured only around the JPEG loads, whose library messages
    // would otherwise show in the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadJpegTexture("data/missing.jpg"), 0u);
    EXPECT_EQ(loadJpegTexture(badJpeg.c_str()), 0u);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(loadTgaTexture("data/missing.tga"), 0u);
    EXPECT_EQ(loadTgaTexture(badTga.c_str()), 0u);
    EXPECT_EQ(loadTgaTexture(shortTga.c_str()), 0u);
    // No failing load changes the binding or the unpack alignment.
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), kept);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 4);
    // Five failures raise four boxes, in call order; the missing TGA file is the only failure here
    // that shows no message.
    ASSERT_EQ(recorder.boxes.size(), 4u);
    EXPECT_EQ(recorder.boxes[0], expectedBox(EMessageBox::JpegNotOpened, "data/missing.jpg"));
    EXPECT_EQ(recorder.boxes[1], expectedBox(EMessageBox::JpegNotDecoded, badJpeg));
    EXPECT_EQ(recorder.boxes[2], expectedBox(EMessageBox::TgaDepth));
    EXPECT_EQ(recorder.boxes[3], expectedBox(EMessageBox::TgaCorrupt));
}

// The largest side a texture of this renderer can have, as far as the demo goes.
int largestSide()
{
    // The side is capped at 8192 even where the renderer allows more.
    return std::min(integer(GL_MAX_TEXTURE_SIZE), 8192);
}

TEST_F(Texture, ImagesBeyondTheLargestTextureAreRefusedBeforeUpload)
{
    const int side = largestSide();
    struct SCase {
        std::string path;
        bool jpeg;
        bool refused;
    };
    const SCase cases[] = {
        {writeScratchFile("wide.tga", makeCountingTga(side, 1, 24)), false, false},
        {writeScratchFile("too-wide.tga", makeCountingTga(side + 1, 1, 24)), false, true},
        {writeScratchFile("too-tall.tga", makeCountingTga(2, side + 1, 32)), false, true},
        {writeScratchFile("tall.jpg", makeJpeg(8, side, 1)), true, false},
        {writeScratchFile("too-wide.jpg", makeJpeg(side + 1, 8, 3)), true, true},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.path);
        // A recorder per case, so each case's box count starts from zero.
        CMessageBoxRecorder boxes;
        testing::internal::CaptureStdout();
        const GLuint name = c.jpeg ? loadJpegTexture(c.path.c_str()) : loadTgaTexture(c.path.c_str());
        testing::internal::GetCapturedStdout();
        // No GL error in any case: an image one past the largest side is refused before it is
        // uploaded, while one exactly at it still loads.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        if (!c.refused) {
            EXPECT_NE(name, 0u);
            EXPECT_TRUE(boxes.boxes.empty());
            continue;
        }
        EXPECT_EQ(name, 0u);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        // A TGA that is too large is reported as TgaCorrupt, a JPEG that is too large as
        // JpegNotDecoded with its path.
        EXPECT_EQ(boxes.boxes[0], c.jpeg ? expectedBox(EMessageBox::JpegNotDecoded, c.path)
                                         : expectedBox(EMessageBox::TgaCorrupt));
    }
}

// A width of 0 still yields a texture name with a 0-wide level, no GL error and no message.
TEST_F(Texture, EmptyTgaGivesATextureWithoutAMessage)
{
    std::string path = writeScratchFile("empty.tga", makeTga(0, 4, 24, {}));
    const GLuint name = loadTgaTexture(path.c_str());
    EXPECT_NE(name, 0u);
    EXPECT_EQ(levelParameter(GL_TEXTURE_WIDTH), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(Texture, BindTextureBindsWithoutEnablingTexturing)
{
    GLuint name = createBlankTexture(4);
    // Unbinding first shows that the later binding comes from bindTexture(name); texturing stays
    // off throughout.
    bindTexture(0);
    glDisable(GL_TEXTURE_2D);
    bindTexture(name);
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), name);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}
}  // namespace
