// A video made whole or not at all.
#include "tools/capture/video_output.h"

#include "tools/capture/child.h"
#include "tools/capture/video_check.h"

// The path stays empty here; prepare sets it to the temporary file, and the frame and picture
// sizes keep the SVideoSettings defaults unless set there.
CVideoOutput::CVideoOutput(const SCaptureOptions &options, const char *audioPath) : file(options.videoPath)
{
    settings.audioPath = audioPath;
    settings.container = options.container;
    settings.rate = options.rate;
    settings.width = options.width;
    settings.height = options.height;
    settings.lossless = options.lossless;
}

bool CVideoOutput::prepare(std::string &error)
{
    // ffmpeg writes the file and ffprobe reads it back in finish, so a missing one fails before
    // any frame is made.
    for (const char *program : {kVideoProgram, kProbeProgram}) {
        if (findProgram(program).empty()) {
            error = std::string("cannot make a video: the ") + program +
                    " program is not installed (Debian package " + kVideoPackage + ": apt-get install " +
                    kVideoPackage + ")";
            return false;
        }
    }
    if (!checkReplaceable(file.path(), error))
        return false;
    removeLeftoverParts(folderOf(file.path()), [this](const std::string &name) {
        // Matches the final file's base name: the text after the last '/', or the whole path when
        // it has none (npos + 1 wraps to 0).
        return name == file.path().substr(file.path().find_last_of('/') + 1);
    });
    if (!file.open(error)) {
        error =
            "cannot write in the folder " + folderOf(file.path()) + ": " + systemReason(file.failureCode());
        return false;
    }
    // ffmpeg writes to the temporary path, so the final name stays untouched until commit.
    settings.path = file.temporaryPath();
    return true;
}

bool CVideoOutput::take(const unsigned char *rgba, std::string &error)
{
    if (broken)
        return false;
    // ffmpeg starts on the first frame, so a run that takes no frame never starts it.
    if (!writer.isOpen() && !writer.open(settings, error)) {
        error = "cannot start ffmpeg: " + error;
        return fail();
    }
    if (writer.writeFrame(rgba))
        return true;
    // ffmpeg stopped reading: its own words say why.
    writer.close(error);
    error = "ffmpeg stopped while writing " + path() + ": " + error;
    return fail();
}

// broken makes every later take and finish return false at once, so the reason is given only once.
bool CVideoOutput::fail()
{
    broken = true;
    file.discard();
    return false;
}

bool CVideoOutput::finish(std::string &error)
{
    if (broken)
        return false;  // already told
    // No frame taken: ffmpeg never ran, so there is nothing to close or check.
    if (writer.frames == 0) {
        file.discard();
        return true;
    }
    if (!writer.close(error)) {
        error = "ffmpeg could not write " + path() + ": " + error;
        return fail();
    }
    std::string wrong;
    // The read-back must hold exactly writer.frames packets, sound when a track was found, and a
    // length within the slack.
    if (!checkVideo(file.temporaryPath(), writer.frames, settings.rate, writer.hasAudio(), wrong)) {
        // ffmpeg may exit with status 0 after failing to finish the file.
        const std::string said = writer.lastErrorLine();
        error = "ffmpeg did not finish " + path() + ": " + wrong +
                (said.empty() ? "" : " (ffmpeg: " + said + ")");
        return fail();
    }
    if (file.commit(error))
        return true;
    error = "cannot write " + error;
    return fail();
}

void CVideoOutput::abandon()
{
    std::string ignored;
    // close returns false when ffmpeg never started; the reason is dropped, since the failure was
    // reported elsewhere.
    writer.close(ignored);
    fail();
}
