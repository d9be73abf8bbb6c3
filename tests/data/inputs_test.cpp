// The generator without an input it needs, or given an option: it says so,
// exits non-zero (or 0 for --help) and writes nothing.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/command.h"

namespace fs = std::filesystem;

TEST(GeneratorInputs, MissingFontStopsItBeforeAnythingIsWritten)
{
    const fs::path base = fs::temp_directory_path() / ("fjolbar-inputs-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path fonts = base / "fonts", out = base / "data";
    // Only the font folder is made, and left empty, so the bold font is missing and `out` does not
    // exist before the run.
    fs::create_directories(fonts);

    int status = 0;
    const std::string said = runCommand(
        "FJOLBAR_FONT_DIR=" + fonts.string() + " " + FJOLBAR_DATAGEN + " " + out.string() + " 2>&1", &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("cannot load the font " + (fonts / "DejaVuSans-Bold.ttf").string()),
              std::string::npos)
        << said;
    // Beyond the missing path, the message must name the package that supplies the font.
    EXPECT_NE(said.find("fonts-dejavu-core"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(out));
    fs::remove_all(base);
}

// An option is never taken for the output folder's name.
TEST(GeneratorInputs, OptionsAreNotAFolderName)
{
    const fs::path base = fs::temp_directory_path() / ("fjolbar-options-" + std::to_string(::getpid()));
    fs::remove_all(base);
    // The command runs from this empty folder, so a folder named after an option would make it
    // non-empty.
    fs::create_directories(base);
    const struct {
        const char *arg;
        int status;
        const char *said;
    } cases[] = {{"--help", 0, "usage: fjolbar-datagen OUTDIR"}, {"-x", 2, "takes no options"}};
    for (const auto &c : cases) {
        // -1 matches neither expected status, 0 or 2.
        int status = -1;
        const std::string said =
            runCommand("cd " + base.string() + " && " + FJOLBAR_DATAGEN + " " + c.arg + " 2>&1", &status);
        EXPECT_EQ(status, c.status) << c.arg;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.arg << ": " << said;
        EXPECT_TRUE(fs::is_empty(base)) << c.arg;
    }
    fs::remove_all(base);
}
