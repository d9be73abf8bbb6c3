// Standard streams and SIGPIPE, made safe before anything else runs, in every
// program of the project (linked as objects: fjolbar_streams). A program
// started with a standard stream closed would hand that number to the next
// file it opens (a PNG, the X connection) and then write its messages into
// it; so each closed one is opened on /dev/null first. A reader that goes
// away (`| head`) makes writes fail instead of ending the program.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {
struct SStandardStreams {
    SStandardStreams()
    {
        for (int fd = 0; fd <= 2; ++fd) {
            if (fcntl(fd, F_GETFD) != -1)
                continue;
            // open takes the lowest free number, which is this one.
            const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (opened >= 0 && opened != fd) {
                dup2(opened, fd);
                close(opened);
            }
        }
        signal(SIGPIPE, SIG_IGN);
    }
};
// Before the demo's static objects, which read files as they are built.
__attribute__((init_priority(101))) SStandardStreams g_standardStreams;
}  // namespace
