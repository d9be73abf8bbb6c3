// The generator without an input it needs: it says which, exits with status 1
// and writes nothing.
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
    fs::create_directories(fonts);

    int status = 0;
    const std::string said = runCommand(
        "FJOLBAR_FONT_DIR=" + fonts.string() + " " + FJOLBAR_DATAGEN + " " + out.string() + " 2>&1", &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("cannot load the font " + (fonts / "DejaVuSans-Bold.ttf").string()),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("fonts-dejavu-core"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(out));
    fs::remove_all(base);
}
