// The music's version check and its silent failures.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "app/datafiles.h"
#include "music/fmod.h"
#include "platform/host.h"
#include "tests/support/message_boxes.h"

namespace {
struct SVersionCase {
    float version;
    bool wrongDll;
};
}  // namespace

TEST(Music, VersionCheck)
{
    hostSetSoundOutput(false);
    const SVersionCase cases[] = {{3.61f, false}, {3.7f, false}, {3.6f, true}, {2.0f, true}};
    for (const SVersionCase &c : cases) {
        CMessageBoxRecorder recorder;
        hostSetSoundVersion(c.version);
        CFmod music;
        // With no output device the library does not open: false either way.
        EXPECT_FALSE(music.init(datafile::g_music));
        if (c.wrongDll) {
            ASSERT_EQ(recorder.boxes.size(), 1u) << c.version;
            EXPECT_EQ(recorder.boxes[0], expectedBox(EMessageBox::WrongSoundLibrary));
        } else {
            EXPECT_TRUE(recorder.boxes.empty()) << c.version;
        }
        EXPECT_FALSE(music.opened);
        EXPECT_EQ(music.sample, nullptr);
    }
    hostSetSoundVersion(-1.0f);
}

// The library opens on SDL's silent driver, so the track's own failure is what
// is tested: a missing file or one that is no MP3.
TEST(Music, TrackThatDoesNotLoadIsSilent)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    hostSetSoundOutput(true);
    const char *notMp3 = "music_test_not_an.mp3";
    std::ofstream(notMp3) << "this is not an mp3 file at all";
    for (const char *path : {"data/music/no-such-track.mp3", notMp3}) {
        SCOPED_TRACE(path);
        CMessageBoxRecorder recorder;
        CFmod music;
        EXPECT_FALSE(music.init(path));
        EXPECT_TRUE(music.opened);
        EXPECT_EQ(music.sample, nullptr);
        // With no track, play, stop and close hand the library nothing to play.
        EXPECT_EQ(music.play(), 0);
        music.stop();
        music.close();
        EXPECT_FALSE(music.opened);
        EXPECT_TRUE(recorder.boxes.empty());
    }
    std::remove(notMp3);
    EXPECT_FALSE(CFmod().loadSample(nullptr));
}
