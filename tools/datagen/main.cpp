// fjolbar-datagen OUTDIR: writes the demo's whole data set (objects, pictures,
// the track and the flash times) into OUTDIR, the folder the demo calls "data":
// every file of the demo's list (app/datafiles.h), each once.
// The track is made on a second thread while the pictures are painted. The
// set is made in a temporary folder that replaces OUTDIR only when whole.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "app/datafiles.h"
#include "tools/datagen/beatgrid.h"
#include "tools/datagen/imagefiles.h"
#include "tools/datagen/loudness.h"
#include "tools/datagen/mp3.h"
#include "tools/datagen/obr.h"
#include "tools/datagen/outdir.h"
#include "tools/datagen/pictures.h"
#include "tools/datagen/score.h"
#include "tools/datagen/shapes.h"
#include "tools/datagen/synth.h"
#include "tools/datagen/text.h"
#include "tools/output/whole_file.h"

namespace {

std::string g_outDir;
bool g_failed = false;

// Paths are written as the demo names them ("data/..."); OUTDIR stands for "data".
std::string outPath(const std::string &demoPath)
{
    const std::string prefix = "data/";
    return g_outDir + "/" +
           (demoPath.compare(0, prefix.size(), prefix) == 0 ? demoPath.substr(prefix.size()) : demoPath);
}

void say(const std::string &message)
{
    std::fprintf(stderr, "fjolbar-datagen: %s\n", message.c_str());
    g_failed = true;
}

void fail(const std::string &demoPath, const char *why)
{
    say(demoPath + ": " + why);
}

// For writers that only say whether they failed: errno says why.
void check(bool written, const std::string &demoPath, int code)
{
    if (!written)
        say(describeFailure(outPath(demoPath), code != 0 ? code : EIO));
}

void check(bool written, const std::string &error)
{
    if (!written)
        say(error);
}

template <SObrMesh (*make)()> std::vector<SObrMesh> one()
{
    return {make()};
}

// The meshes of each object file, named by the first global read from it.
const struct {
    const char *path;
    std::vector<SObrMesh> (*make)();
} kObjectMakers[] = {
    {datafile::g_objSpikie, one<makeSpikie>},
    {datafile::g_objGsphere, one<makeGsphere>},
    {datafile::g_objCube, one<makeCube>},
    {datafile::g_objHisphere, one<makeHisphere>},
    {datafile::g_objBildegrid, one<makeBildegrid>},
    {datafile::g_objTonne, one<makeTonne>},
    {datafile::g_objRom, makeRoom},
    {datafile::g_objTunnel, one<makeTunnel>},
};

void writeObject(const std::string &path)
{
    for (const auto &maker : kObjectMakers) {
        if (path == maker.path) {
            const std::vector<unsigned char> bytes = makeObr(maker.make());
            std::string error;
            check(writeWholeFile(outPath(path), bytes.data(), bytes.size(), error), error);
            return;
        }
    }
    fail(path, "the demo reads it, but nothing here makes it");
}

// Writes each picture as its group is painted, so only one group is held.
void writePictures(const std::vector<SPicture> &pictures, std::set<std::string> &written)
{
    for (const SPicture &p : pictures) {
        const SDataFile *file = findDataFile(p.path);
        if (!file || (file->kind != EDataKind::Tga && file->kind != EDataKind::Jpeg))
            fail(p.path, "painted, but the demo reads no such picture");
        else if (!written.insert(p.path).second)
            fail(p.path, "painted twice");
        else {
            std::string error;
            const std::string path = outPath(p.path);
            const bool written = file->kind == EDataKind::Tga ? writeTga(path, p.image, true, error)
                                                              : writeJpeg(path, p.image, error);
            check(written, error);
        }
    }
}

void writeFlashpoints(const std::string &demoPath)
{
    std::string text;
    char line[32];
    for (double t : flashTimes()) {
        std::snprintf(line, sizeof line, "%.4f\n", t);
        text += line;
    }
    std::string error;
    check(writeWholeFile(outPath(demoPath), text.data(), text.size(), error), error);
}

// Each file of the demo's list once.
void writeDataFiles()
{
    std::set<std::string> written;
    for (const SDataFile &file : kDataFiles) {
        if (!file.path || written.count(file.path))
            continue;
        if (file.kind == EDataKind::Flashpoints)
            writeFlashpoints(file.path);
        else if (file.kind == EDataKind::Object)
            writeObject(file.path);
        else
            continue;  // pictures below, the track on its own thread
        written.insert(file.path);
    }
    for (auto paint : {makeTextures, makeScreens, makeLabels})
        writePictures(paint(), written);
    for (const SDataFile &file : kDataFiles) {
        const bool picture = file.kind == EDataKind::Jpeg || file.kind == EDataKind::Tga;
        if (picture && !written.count(file.path))
            fail(file.path, "the demo reads it, but nothing here paints it");
    }
}

SLoudnessReport g_loudness;
bool g_trackWritten = false;
int g_trackError = 0;

std::string g_trackThrown;

void makeTrack()
{
    try {
        SStereo audio = renderTrack();
        // -16 LUFS leaves the hits headroom over the beats before them, which
        // a louder target would limit away; the ceiling a touch under the
        // codec's overshoot, so the decoded track stays under -1 dBTP.
        g_loudness = normalise(audio, kTrackLufs, -1.6);
        errno = 0;
        g_trackWritten = writeMp3(outPath(datafile::g_music), audio);
        g_trackError = errno;
    } catch (...) {
        g_trackThrown = "the track: " + whatFailed(std::current_exception());
    }
}

// Without its fonts the generator would write pictures without their text:
// every input is checked before anything is written.
bool inputsPresent()
{
    bool present = true;
    for (const char *font : kFonts) {
        if (!CFont(font).ok()) {
            std::fprintf(stderr,
                         "fjolbar-datagen: cannot load the font %s (Debian package fonts-dejavu-core)\n",
                         fontPath(font).c_str());
            present = false;
        }
    }
    return present;
}

void makeFolders()
{
    for (const SDataFile &file : kDataFiles) {
        if (!file.path)
            continue;
        const std::string folder = std::filesystem::path(outPath(file.path)).parent_path().string();
        std::error_code made;
        if (!std::filesystem::create_directories(folder, made) && made)
            say(describeFailure(folder, made.value()));
    }
}

}  // namespace

int run(int argc, char **argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: fjolbar-datagen OUTDIR\n");
        return 0;
    }
    // It takes no options: one mistyped must not become a folder full of data
    // (a folder whose name starts with '-' is given as ./-name).
    const bool option = argc == 2 && argv[1][0] == '-';
    if (argc != 2 || argv[1][0] == '\0' || option) {
        std::fprintf(stderr, "%susage: fjolbar-datagen OUTDIR\n",
                     option      ? "fjolbar-datagen: it takes no options\n"
                     : argc == 2 ? "fjolbar-datagen: OUTDIR is an empty name\n"
                                 : "");
        return 2;
    }
    if (!inputsPresent())
        return 1;
    const auto start = std::chrono::steady_clock::now();
    CDataSetFolder folder;
    std::string error;
    if (!folder.open(argv[1], error)) {
        std::fprintf(stderr, "fjolbar-datagen: %s\n", error.c_str());
        return 1;
    }
    folder.removeOnSignals();
    g_outDir = folder.path();
    makeFolders();

    std::thread track(makeTrack);
    std::string thrown;
    try {
        writeDataFiles();
    } catch (...) {
        thrown = whatFailed(std::current_exception());
    }
    track.join();
    if (!thrown.empty() || !g_trackThrown.empty())
        say(thrown.empty() ? g_trackThrown : thrown);
    else
        check(g_trackWritten, datafile::g_music, g_trackError);
    if (!g_failed && !folder.commit(error))
        say(error);
    if (g_failed)
        std::fprintf(stderr, "fjolbar-datagen: %s is as it was\n", folder.target().c_str());

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("fjolbar-datagen: %s in %.2f s; track %.2f LUFS, %.2f dBTP before encoding\n",
                g_failed ? "FAILED" : "data written", seconds, g_loudness.loudness, g_loudness.truePeak);
    return g_failed ? 1 : 0;
}

int main(int argc, char **argv)
{
    // A file-size limit then fails the write ("File too large") instead of
    // ending the program with its temporary folder left behind.
    signal(SIGXFSZ, SIG_IGN);
    try {
        return run(argc, argv);
    } catch (...) {
        std::fprintf(stderr, "fjolbar-datagen: %s\n", whatFailed(std::current_exception()).c_str());
        return 1;
    }
}
