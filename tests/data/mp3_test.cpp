// The track's file is written whole under its name or not at all, and a
// failure leaves the reason in errno. A file-size limit stands in for a disk
// that fills up during the write.
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "music/samplerate.h"
#include "tests/support/memory_file.h"
#include "tools/datagen/mp3.h"

namespace fs = std::filesystem;

namespace {

TEST(Mp3File, IsWrittenWholeOrNotAtAll)
{
    char folder[] = "/tmp/fjolbar-mp3-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const fs::path dir = folder;
    fs::create_directory(dir / "taken");  // a folder in the way of the name
    std::ofstream(dir / "earlier.mp3") << "an earlier track";
    SStereo second;  // about 24 kB at 192 kb/s
    second.left.assign(kSampleRate, 0.0f);
    second.right = second.left;
    const struct {
        const char *name;
        bool diskFills;
        int error;  // 0: written
    } cases[] = {{"track.mp3", false, 0},
                 {"missing/track.mp3", false, ENOENT},
                 {"taken", false, EISDIR},
                 {"earlier.mp3", true, EFBIG}};
    signal(SIGXFSZ, SIG_IGN);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        const std::vector<unsigned char> before =
            fs::is_regular_file(path) ? readWholeFile(path.string()) : std::vector<unsigned char>();
        rlimit limit = {RLIM_INFINITY, RLIM_INFINITY};
        if (c.diskFills)
            limit.rlim_cur = 8192;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        errno = 0;
        const bool written = writeMp3(path.string(), second);
        limit.rlim_cur = RLIM_INFINITY;
        setrlimit(RLIMIT_FSIZE, &limit);
        EXPECT_EQ(written, c.error == 0);
        if (written) {
            EXPECT_GT(fs::file_size(path), 20000u);
        } else {
            EXPECT_EQ(errno, c.error);
            if (!before.empty()) {
                EXPECT_EQ(readWholeFile(path.string()), before) << "the earlier file was touched";
            }
        }
        EXPECT_FALSE(fs::exists(path.string() + ".part"));
    }
    fs::remove_all(dir);
}

}  // namespace
