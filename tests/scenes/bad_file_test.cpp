// The whole timeline with one data file spoilt: FJOLBAR_BAD_FILE names it
// (relative to data/), FJOLBAR_BAD_CASE how: missing, empty, half (its first
// half), random (as many random bytes) or foreign (another format's file under
// its name). The scene that shows the file still renders, the demo ends by
// itself with status 0, the failed load gives its own messages and no other,
// and nothing is written anywhere.
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/datafiles.h"
#include "app/demo.h"
#include "app/timeline.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "tests/support/memory_file.h"
#include "tests/support/message_boxes.h"

namespace fs = std::filesystem;

namespace {

using SBytes = std::vector<unsigned char>;

// Frames 10 s apart reach every scene in a few frames; from the last of them
// 25 s or less before the frame to look at, they are 2 s apart, so that the
// scene there, keeping its own clock, starts and runs as at a steady 2 s.
const long long kCoarseStep = 10;
const long long kFineStep = 2;
const double kFineWindow = 25.0;

// The files that are the whole picture where the list has them seen (they
// cover the frame, or are all the scene draws): spoilt, the frame there may
// be one flat colour. The loading picture is the first frame presented,
// before the clock runs (time 0).
const std::set<std::string> kWholePicture = {
    datafile::g_texLoading,
    datafile::g_texKlosserOverlay,
    datafile::g_texTonnerOverlay,
    datafile::g_objTunnel,
};

// A fingerprint of every file under a folder: path, size and contents.
std::map<std::string, std::string> treeOf(const fs::path &root)
{
    std::map<std::string, std::string> tree;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const SBytes bytes = it->is_regular_file() ? readWholeFile(it->path().string()) : SBytes();
        uint64_t hash = 1469598103934665603ull;
        for (unsigned char b : bytes)
            hash = (hash ^ b) * 1099511628211ull;
        tree[fs::relative(it->path(), root).string()] =
            std::to_string(bytes.size()) + ":" + std::to_string(hash);
    }
    return tree;
}

// A small RGB gradient as a PNG file.
SBytes makePng()
{
    const int side = 32;
    SBytes pixels(side * side * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i * 7);
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = side;
    image.height = side;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    SBytes file(size);
    png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr);
    file.resize(size);
    return file;
}

SBytes textOf(const std::string &s)
{
    return SBytes(s.begin(), s.end());
}

const SDataFile &listed(const std::string &path)
{
    static const SDataFile none = {EDataKind::Blank, "", nullptr, 0.0};
    const SDataFile *file = findDataFile(path.c_str());
    return file ? *file : none;
}

// Another format's file in place of one of this kind: a PNG for a JPEG, a
// JPEG of the data set for a TGA, text for an object or the track, an object
// file for the flash list.
SBytes foreignFor(EDataKind kind)
{
    switch (kind) {
    case EDataKind::Jpeg:
        return makePng();
    case EDataKind::Tga:
        return readWholeFile(datafile::g_texBlank);
    case EDataKind::Flashpoints:
        return readWholeFile(datafile::g_objCube);
    default:
        return textOf("Velkommen til fjolbar. Dette er ikke en fil av riktig slag.\n");
    }
}

// The bytes the case leaves under the file's name; false for a missing file.
bool spoil(const std::string &path, const std::string &how, SBytes &bytes)
{
    const SBytes original = readWholeFile(path);
    if (how == "missing")
        return false;
    if (how == "half") {
        bytes.assign(original.begin(), original.begin() + original.size() / 2);
    } else if (how == "random") {
        // Seeded by the path, so a case gives the same bytes on every run.
        uint32_t seed = 2166136261u;
        for (char c : path)
            seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
        std::mt19937 generator(seed);
        bytes.resize(original.size());
        for (unsigned char &b : bytes)
            b = static_cast<unsigned char>(generator());
    } else if (how == "foreign") {
        bytes = foreignFor(listed(path).kind);
    } else {
        bytes.clear();
    }
    return true;
}

// The message each case gives, once per load of the file: fixed values by the
// readers' rules, not those rules worked out again. A missing TGA is skipped
// without a word. Half a TGA keeps its header, whose size then claims more
// bytes than are left; its random bytes (seeded by the path) and the JPEG
// put in its place never hold 24 or 32 where the depth is. Half a JPEG is cut
// within its image data, which the library fills in with a warning. Objects
// are always checked against their counts. A spoilt flash list or track is
// played around in silence.
struct SExpected {
    EDataKind kind;
    const char *how;
    bool says;
    EMessageBox box;
};
const SExpected kExpected[] = {
    {EDataKind::Tga, "missing", false, {}},
    {EDataKind::Tga, "empty", true, EMessageBox::TgaCorrupt},
    {EDataKind::Tga, "half", true, EMessageBox::TgaCorrupt},
    {EDataKind::Tga, "random", true, EMessageBox::TgaDepth},
    {EDataKind::Tga, "foreign", true, EMessageBox::TgaDepth},
    {EDataKind::Jpeg, "missing", true, EMessageBox::JpegNotOpened},
    {EDataKind::Jpeg, "empty", true, EMessageBox::JpegNotDecoded},
    {EDataKind::Jpeg, "half", false, {}},
    {EDataKind::Jpeg, "random", true, EMessageBox::JpegNotDecoded},
    {EDataKind::Jpeg, "foreign", true, EMessageBox::JpegNotDecoded},
    {EDataKind::Object, "missing", true, EMessageBox::ObjectNotOpened},
    {EDataKind::Object, "empty", true, EMessageBox::ObjectCorrupt},
    {EDataKind::Object, "half", true, EMessageBox::ObjectCorrupt},
    {EDataKind::Object, "random", true, EMessageBox::ObjectCorrupt},
    {EDataKind::Object, "foreign", true, EMessageBox::ObjectCorrupt},
    {EDataKind::Flashpoints, "missing", true, EMessageBox::NoFlashpoints},
};

// The expected message for the file and case, empty for none; a kind and case
// not in the table give none.
SMessageBox messageFor(const SDataFile &file, const std::string &how)
{
    for (const SExpected &e : kExpected) {
        if (e.kind != file.kind || how != e.how)
            continue;
        if (!e.says)
            return {};
        // A text that names a file ends in a space.
        const std::string text = messageBoxText(e.box).text;
        return expectedBox(e.box, text.back() == ' ' ? file.path : "");
    }
    return {};
}

// Set up before the demo's static objects (the flash list is read while
// g_timer is constructed): a copy of the data set with the file spoilt, as
// the working directory, and a home of its own where nothing may appear.
struct SCase {
    std::string file;
    std::string how;
    fs::path root;
    bool ready = false;  // working in a copy of the data set
    bool present = false;
    SBytes bytes;
    SBytes original;
    std::map<std::string, std::string> treeBefore;
    std::vector<SMessageBox> boxes;
};

SCase &theCase()
{
    static SCase c;
    return c;
}

struct SCaseSetup {
    SCaseSetup()
    {
        const char *file = std::getenv("FJOLBAR_BAD_FILE");
        const char *how = std::getenv("FJOLBAR_BAD_CASE");
        if (!file || !how)
            return;
        SCase &c = theCase();
        c.file = std::string("data/") + file;
        c.how = how;
        char name[] = "/tmp/fjolbar-bad-file-XXXXXX";
        if (!mkdtemp(name))
            return;
        c.root = name;
        std::error_code error;
        for (const char *dir : {"work", "home", "tmp", "cache", "config"})
            fs::create_directories(c.root / dir, error);
        fs::copy("data", c.root / "work" / "data", fs::copy_options::recursive, error);
        fs::current_path(c.root / "work", error);
        // Only a copy is ever spoilt: without one the test stops at its first check.
        if (fs::current_path() != c.root / "work" || !fs::exists(c.file))
            return;
        c.ready = true;
        c.original = readWholeFile(c.file);
        c.present = spoil(c.file, c.how, c.bytes);
        fs::remove(c.file, error);
        if (c.present) {
            std::ofstream out(c.file, std::ios::binary);
            out.write(reinterpret_cast<const char *>(c.bytes.data()),
                      static_cast<std::streamsize>(c.bytes.size()));
        }
        setenv("HOME", (c.root / "home").c_str(), 1);
        setenv("TMPDIR", (c.root / "tmp").c_str(), 1);
        setenv("XDG_CACHE_HOME", (c.root / "cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (c.root / "config").c_str(), 1);
        // Mesa keeps compiled shaders on disk, the GL driver's doing and not the
        // demo's: in the folder the build gives all cases (so that each
        // compiles less), or nowhere.
        if (!std::getenv("MESA_SHADER_CACHE_DIR"))
            setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        c.treeBefore = treeOf(c.root);
        hostSetMessageBoxSink([](const std::string &text, const std::string &caption) {
            theCase().boxes.push_back({text, caption});
        });
        // The track is opened for real on SDL's silent driver, so that its
        // decoder sees the spoilt bytes.
        if (listed(c.file).kind == EDataKind::Track) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            hostSetSoundOutput(true);
        }
    }
    ~SCaseSetup()
    {
        std::error_code error;
        if (!theCase().root.empty())
            fs::remove_all(theCase().root, error);
    }
};
__attribute__((init_priority(102))) SCaseSetup g_caseSetup;

// Share of the frame's pixels that differ from its first one by more than a
// few levels: 0 for a flat picture.
double structure(const SBytes &rgba)
{
    size_t differing = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(rgba[i + c] - rgba[c]) > 8) {
                ++differing;
                break;
            }
    return static_cast<double>(differing) / (rgba.size() / 4);
}

TEST(BadDataFile, SceneRendersAndTheDemoEndsWithOnlyItsMessages)
{
    const SCase &c = theCase();
    ASSERT_FALSE(c.file.empty()) << "run with FJOLBAR_BAD_FILE and FJOLBAR_BAD_CASE set";
    ASSERT_TRUE(c.ready) << "no copy of data/ to work in";
    const SDataFile &file = listed(c.file);
    ASSERT_NE(file.path, nullptr) << c.file << " is not a file the demo reads";
    ASSERT_TRUE(c.how == "missing" || c.how == "empty" || c.how == "half" || c.how == "random" ||
                c.how == "foreign")
        << c.how;
    ASSERT_FALSE(c.original.empty());
    ASSERT_EQ(fs::exists(c.file), c.present);

    const float shownAt = static_cast<float>(file.seenAt);
    int swaps = 0;
    int glErrors = 0;
    float lastTime = 0.0f;
    float capturedAt = -1.0f;
    SBytes captured;
    std::set<ETimelineSlot> slots;
    const int status = hostRunHeadless({1, kCoarseStep}, [&](const unsigned char *rgba, int w, int h) {
        ++swaps;
        // Frame times come out a hair off the steps (the timer's float
        // seconds per tick): the frame at shownAt is the one within half a step.
        const bool reached = g_time > shownAt - kFineStep / 2.0f;
        hostSetVirtualFrameRate({1, g_time > shownAt - kFineWindow && !reached ? kFineStep : kCoarseStep});
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
            ++glErrors;
        lastTime = g_time;
        slots.insert(timelineSlot(g_time));
        if (capturedAt < 0.0f && reached) {
            capturedAt = g_time;
            captured.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
        }
    });

    EXPECT_EQ(status, 0);
    EXPECT_GT(static_cast<double>(lastTime), kTimelineEnd) << "ended before the timeline did";
    EXPECT_EQ(glErrors, 0);
    // Every scene's slot, and the end's after them.
    for (int i = 1; i <= kSceneCount + 1; ++i)
        EXPECT_TRUE(slots.count(static_cast<ETimelineSlot>(i))) << "slot " << i << " was never reached";

    // Its own message once per load of the file, and nothing else.
    const SMessageBox expected = messageFor(file, c.how);
    std::vector<SMessageBox> wanted;
    if (!expected.text.empty())
        for (const SDataFile &entry : kDataFiles)
            if (entry.path && c.file == entry.path)
                wanted.push_back(expected);
    EXPECT_EQ(c.boxes, wanted);

    // Nothing written: the data set, the home, the temporary and cache folders
    // are as they were.
    EXPECT_EQ(treeOf(c.root), c.treeBefore);

    // The frame of the scene that shows the file: a picture, not a flat
    // colour, unless the file was all of it (a failed picture is drawn
    // untextured, in the current colour; a failed object not at all).
    ASSERT_NEAR(capturedAt, shownAt, 1e-3);
    ASSERT_EQ(captured.size(), 800u * 600u * 4u);
    const double shows = structure(captured);
    if (!kWholePicture.count(c.file))
        EXPECT_GT(shows, 0.002) << "at " << shownAt;

    // One line for the matrix's table: file, case, messages, the frame, status.
    std::string seen;
    for (const SMessageBox &box : c.boxes)
        seen += (seen.empty() ? "" : " + ") + box.caption + ": " + box.text;
    std::printf("matrix | %s | %s | %s | frame at %.0f s, %.1f%% off its first pixel | status %d\n",
                c.file.c_str(), c.how.c_str(), seen.empty() ? "none" : seen.c_str(), capturedAt,
                100.0 * shows, status);
}

}  // namespace
