// Reader benchmarks: JPEG decode against libjpeg-turbo's djpeg on the same
// file, and the object reader's throughput in MB/s.
// Usage: readers_bench [data dir] (default data/, as seen from the build folder).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <jpeglib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "image/jpeg.h"
#include "mesh/olvbrush.h"
#include "tools/datagen/obr.h"

namespace {
using CClock = std::chrono::steady_clock;

double secondsSince(CClock::time_point start)
{
    return std::chrono::duration<double>(CClock::now() - start).count();
}

// Fastest of `runs` single calls: the least disturbed measurement, taken the
// same way for every contender.
template <typename F> double bestSecondsPerRun(int runs, F &&call)
{
    // Starts above any real timing so the first run always replaces it; with runs of 0 the
    // function returns 1e30 unchanged.
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        CClock::time_point start = CClock::now();
        call();
        // Keeps the minimum rather than the mean, so a run slowed by scheduling or a cold cache is
        // dropped instead of averaged in.
        best = std::min(best, secondsSince(start));
    }
    return best;
}

// One djpeg process per run, started directly (no shell), its output discarded.
double djpegSeconds(const std::string &path, int runs)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 in each child is reopened on /dev/null, so anything djpeg prints to standard
    // output is discarded along with its -outfile sink.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string program = "djpeg", flag = "-outfile", sink = "/dev/null", file = path;
    // posix_spawnp takes writable char pointers, so these point into local strings that outlive
    // every spawn; the array ends with nullptr as argv must.
    char *args[] = {program.data(), flag.data(), sink.data(), file.data(), nullptr};
    // Each timed run covers spawning, djpeg's own start-up and decode, and waiting for its exit; a
    // failed run is reported but still counts as a timing.
    double seconds = bestSecondsPerRun(runs, [&] {
        pid_t child = 0;
        int status = 0;
        // When spawning fails, the short-circuit skips waitpid; any non-zero status, from an exit
        // code or a signal, counts as failure.
        if (posix_spawnp(&child, "djpeg", &actions, nullptr, args, environ) != 0 ||
            waitpid(child, &status, 0) < 0 || status != 0)
            std::fprintf(stderr, "djpeg failed on %s\n", path.c_str());
    });
    // The same file actions serve every run, so they are destroyed only after the last one.
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

// The library alone, in this process: what any reader must pay.
double libraryOnlySeconds(const std::string &path, int runs)
{
    // Decodes one scanline at a time into a single reused row buffer, so the time covers header
    // parsing and decoding without a whole-image allocation.
    return bestSecondsPerRun(runs, [&] {
        FILE *file = std::fopen(path.c_str(), "rb");
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, file);
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        // Row size in bytes is output width times components, e.g. 1024 × 3 = 3072 for a
        // 1024-pixel-wide RGB image.
        std::vector<unsigned char> row(static_cast<size_t>(info.output_width) * info.output_components);
        JSAMPROW pointer = row.data();
        // output_scanline advances by the rows each call returns, so the loop ends once all
        // output_height rows are read.
        while (info.output_scanline < info.output_height)
            jpeg_read_scanlines(&info, &pointer, 1);
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::fclose(file);
    });
}

double ourSeconds(const std::string &path, int runs)
{
    // The reader reports every load on the standard output stream; keep it off the terminal.
    std::fflush(stdout);
    // Keeps a copy of the real standard output to restore later; the flush above stops
    // already-buffered text from going to /dev/null.
    const int saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    // Each run builds a fresh Cjpeg, so the time includes opening the file, decoding into a new
    // buffer, the printed report and the destructor's release.
    double seconds = bestSecondsPerRun(runs, [&] {
        Cjpeg image;
        image.loadImage(path.c_str());
    });
    // Flushes text buffered while descriptor 1 points at /dev/null, so it is dropped there instead
    // of reaching the terminal after the restore.
    std::fflush(stdout);
    dup2(saved, 1);
    close(null);
    close(saved);
    return seconds;
}

void benchJpeg(const std::string &path, const std::string &tiny)
{
    // A silenced probe load checks that the file decodes and supplies width and height for the
    // heading; a file that fails is skipped untimed.
    Cjpeg probe;
    std::fflush(stdout);
    const int saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    const bool ok = probe.loadImage(path.c_str());
    dup2(saved, 1);
    close(null);
    close(saved);
    if (!ok)
        return;

    const int runs = 60;
    const double djpeg = djpegSeconds(path, runs);
    // djpeg pays process start-up on every run; a 1 x 1 file measures that part.
    const double startup = djpegSeconds(tiny, runs);
    const double library = libraryOnlySeconds(path, runs);
    const double ours = ourSeconds(path, runs);
    // Start-up is removed by subtraction, e.g. 12 ms for the whole process minus 3 ms for the 1 ×
    // 1 file leaves 9 ms of decoding.
    const double djpegDecode = djpeg - startup;
    std::printf("JPEG %s (%d x %d)\n", path.c_str(), probe.width, probe.height);
    std::printf("  djpeg, whole process     %8.3f ms\n", djpeg * 1e3);
    std::printf("  djpeg, less start-up     %8.3f ms\n", djpegDecode * 1e3);
    std::printf("  libjpeg alone, in process %7.3f ms\n", library * 1e3);
    std::printf("  Cjpeg::loadImage         %8.3f ms\n", ours * 1e3);
    // Met when ours is at most 10% above djpeg's decode share, e.g. 9.5 ms against 9 ms gives
    // +5.6% and "met".
    std::printf("  ours vs djpeg less start-up: %+.1f%%  (target <= +10%%: %s)\n",
                (ours / djpegDecode - 1) * 100, ours <= djpegDecode * 1.10 ? "met" : "MISSED");
    // The gap to the bare library loop is what Cjpeg adds on top: its whole-image buffer, row
    // table and printed report.
    std::printf("  ours vs libjpeg alone:       %+.1f%%\n", (ours / library - 1) * 100);
}

void writeFile(const std::string &path, const std::vector<unsigned char> &bytes)
{
    // Binary mode writes the bytes unchanged, and an existing file is truncated.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A grid of side x side vertices, two triangles per cell, in one mesh.
std::vector<unsigned char> makeGridObject(int side)
{
    // Vertices are added row by row, so vertex (x, y) gets index y * side + x, which the triangle
    // loop relies on.
    SObrMesh mesh;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            mesh.addVertex(static_cast<float>(x), static_cast<float>(y), 0.01f * static_cast<float>(x * y),
                           static_cast<float>(x) / side, static_cast<float>(y) / side);
    // Both loops stop one short because each cell uses the next row and column; side 70 gives 69 ×
    // 69 cells, 9522 triangles on 4900 vertices.
    for (int y = 0; y + 1 < side; ++y) {
        for (int x = 0; x + 1 < side; ++x) {
            const int k = y * side + x;
            // The corners are k, k + 1, k + side + 1 and k + side, and both triangles share the
            // diagonal from k to k + side + 1.
            mesh.addTriangle(k, k + 1, k + side + 1);
            mesh.addTriangle(k, k + side + 1, k + side);
        }
    }
    return makeObr({mesh});
}

void benchObject(const std::string &path)
{
    // Size in bytes, read up front so the timing can be turned into MB/s.
    const double bytes = static_cast<double>(std::filesystem::file_size(path));
    COLVBrush probe;
    // The probe load also validates the file; one that fails is skipped.
    if (!probe.loadFromFile(path.c_str()))
        return;
    int vertices = 0;
    for (CMesh *mesh : probe.meshes)
        vertices += mesh->vertexCount;
    const int runs = 400;
    const double seconds = bestSecondsPerRun(runs, [&] {
        COLVBrush object;
        object.loadFromFile(path.c_str());
    });
    // MB/s is bytes / seconds / 1e6, e.g. 200000 bytes in 0.5 ms gives 400 MB/s.
    std::printf("OBR %s (%d vertices, %.0f bytes): %.3f ms, %.0f MB/s\n", path.c_str(), vertices, bytes,
                seconds * 1e3, bytes / seconds / 1e6);
}
}  // namespace

int main(int argc, char **argv)
{
    const std::string data = argc > 1 ? argv[1] : "data";
    // The process id in the name keeps concurrent runs apart; the directory is removed at the end
    // of a normal run.
    const std::string scratch = "/tmp/fjolbar-readers-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(scratch);

    const std::string tiny = scratch + "/tiny.jpg";
    const std::string plasma = scratch + "/plasma.jpg";
    // Runs through the shell with each path single-quoted; the 1 × 1 grey file is the start-up
    // baseline and the 1024 × 1024 plasma at quality 90 is the main decode subject.
    if (std::system(("convert -size 1x1 xc:gray '" + tiny + "'").c_str()) != 0 ||
        std::system(("convert -size 1024x1024 plasma: -quality 90 '" + plasma + "'").c_str()) != 0) {
        std::fprintf(stderr, "ImageMagick's convert is needed to make the test images\n");
        return 1;
    }
    benchJpeg(plasma, tiny);
    // Optional files under the data directory are timed only when present.
    for (const char *name : {"/backgrounds/logo.jpg", "/textures/tonne.jpg"})
        if (std::filesystem::exists(data + name))
            benchJpeg(data + name, tiny);

    const std::string grid = scratch + "/grid.obr";
    writeFile(grid, makeGridObject(70));
    benchObject(grid);
    for (const char *name : {"/objects/hisphere.obr", "/objects/tunnel.obr"})
        if (std::filesystem::exists(data + name))
            benchObject(data + name);

    // Removes the generated images, the grid file and the directory.
    std::filesystem::remove_all(scratch);
    return 0;
}
