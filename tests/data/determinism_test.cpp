// Same generator, same bytes: two runs into fresh folders give identical files.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/datafiles.h"
#include "tests/support/memory_file.h"

namespace fs = std::filesystem;

namespace {

// Runs the generator twice into sibling folders under a per-process temporary base, then walks the
// first output and compares each regular file byte for byte with its twin in the second. It also
// requires the set of produced paths to equal the demo's listed files, made relative to "data",
// plus the set marker.
TEST(Generator, TwoRunsGiveIdenticalBytes)
{
    const fs::path base = fs::temp_directory_path() / ("fjolbar-datagen-" + std::to_string(::getpid()));
    // Clears anything left under the same name, so both runs start from empty folders.
    fs::remove_all(base);
    const fs::path a = base / "a", b = base / "b";
    ASSERT_EQ(std::system((std::string(FJOLBAR_DATAGEN) + " " + a.string() + " >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((std::string(FJOLBAR_DATAGEN) + " " + b.string() + " >/dev/null").c_str()), 0);
    std::set<std::string> listed;
    // Entries without a path are skipped.
    for (const SDataFile &file : kDataFiles)
        if (file.path)
            listed.insert(fs::path(file.path).lexically_relative("data").string());
    std::set<std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(a)) {
        if (!entry.is_regular_file())
            continue;
        // The same relative path, mirrored into the second run's folder.
        const fs::path other = b / fs::relative(entry.path(), a);
        ASSERT_TRUE(fs::exists(other)) << other;
        EXPECT_TRUE(readWholeFile(entry.path().string()) == readWholeFile(other.string()))
            << fs::relative(entry.path(), a);
        files.insert(fs::relative(entry.path(), a).string());
    }
    // Every file the demo reads and the mark of a generated set, nothing else.
    listed.insert(kDataSetMarker);
    EXPECT_EQ(files, listed);
    // An earlier failed ASSERT returns before this, leaving the folders behind.
    fs::remove_all(base);
}

}  // namespace
