// Programs run without a shell: found on PATH, fed and read through pipes,
// and failing in their own words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tools/capture/child.h"

namespace {
TEST(ChildProcess, FindsProgramsOnThePath)
{
    EXPECT_FALSE(findProgram("sh").empty());
    EXPECT_TRUE(findProgram("fjolbar-no-such-program").empty());
}

TEST(ChildProcess, ReadsWhatTheProgramWrites)
{
    CChildProcess child;
    std::string error;
    // An argument with spaces and quotes stays one argument: no shell.
    ASSERT_TRUE(child.start({"printf", "%s", "it's a 'test'"}, CChildProcess::EPipe::FromStdout, error))
        << error;
    std::string got;
    char buffer[64];
    ssize_t n;
    while ((n = child.read(buffer, sizeof buffer)) > 0)
        got.append(buffer, static_cast<size_t>(n));
    EXPECT_TRUE(child.finish());
    EXPECT_EQ(got, "it's a 'test'");
}

TEST(ChildProcess, AProgramThatCannotRunIsAnErrorNotAChild)
{
    CChildProcess child;
    std::string error;
    EXPECT_FALSE(child.start({"fjolbar-no-such-program"}, CChildProcess::EPipe::ToStdin, error));
    EXPECT_NE(error.find("fjolbar-no-such-program"), std::string::npos) << error;
    EXPECT_FALSE(child.running());
}

TEST(ChildProcess, FailureKeepsTheLastErrorLineAndAClosedPipeIsAFailedWrite)
{
    CChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start({"sh", "-c", "echo first >&2; echo 'disk full' >&2; exit 3"},
                            CChildProcess::EPipe::ToStdin, error));
    // Far more than a pipe holds, to a program that reads none of it: the
    // write fails instead of ending this process with SIGPIPE.
    std::vector<unsigned char> data(1 << 20);
    struct iovec part = {data.data(), data.size()};
    bool wrote = true;
    for (int i = 0; i < 8 && wrote; ++i)
        wrote = child.write(&part, 1);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(child.finish());
    EXPECT_EQ(child.lastErrorLine(), "disk full");
}
}  // namespace
