// Object file (.obr) reader and whole-object drawing. A file that breaks the
// format's invariants is refused whole; every count is checked against the
// bytes left before anything is allocated for it.
#include "mesh/olvbrush.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "app/messageboxes.h"
#include "image/stream.h"

namespace {
// Byte sizes of the on-disk records. A vertex is five little-endian floats (x, y, z, u, v), a face
// is three 32-bit vertex indices, and a mesh header is three 32-bit ints (vertex count, face
// count, length of a block that is skipped).
const int64_t kVertexRecord = 20;
const int64_t kFaceRecord = 12;
const int64_t kMeshHeader = 12;
// Records decoded per read: bounds the staging buffer whatever the counts.
const int kChunkRecords = 4096;

static_assert(sizeof(CVector) == 3 * sizeof(float), "normals are passed to GL as packed floats");

// Assembles the bytes least significant first, so the result does not depend on the host's byte
// order; memcpy turns the unsigned bits into a signed value, so bytes FF FF FF FF give -1.
int32_t readInt32(const unsigned char *p)
{
    const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    int32_t value;
    memcpy(&value, &u, sizeof value);
    return value;
}

// Reinterprets the same little-endian bits as an IEEE float; bytes 00 00 80 3F give 1.0f.
float readFloat32(const unsigned char *p)
{
    const int32_t bits = readInt32(p);
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// Sequential reader that knows how many bytes the stream still holds.
class CRecordReader {
public:
    // left is the byte budget. Every read and skip is checked against it first, so counts taken
    // from the file can never consume more than the stream held.
    CRecordReader(FILE *file, int64_t left) : file(file), left(left) {}

    bool readBytes(unsigned char *out, int64_t count)
    {
        // On a short read left is not reduced, and the caller refuses the whole file, so a partly
        // filled buffer is never used.
        if (count > left || fread(out, 1, count, file) != static_cast<size_t>(count))
            return false;
        left -= count;
        return true;
    }

    bool readInt(int32_t &value)
    {
        unsigned char bytes[4];
        if (!readBytes(bytes, 4))
            return false;
        value = readInt32(bytes);
        return true;
    }

    bool skip(int64_t count)
    {
        if (count > left || fseek(file, static_cast<long>(count), SEEK_CUR) != 0)
            return false;
        left -= count;
        return true;
    }

    // True when count records of recordSize bytes can still be in the stream.
    bool holds(int64_t count, int64_t recordSize) const { return count <= left / recordSize; }

    FILE *file;
    int64_t left;
};

// Reads in chunks of at most kChunkRecords, so 10000 vertices arrive as 4096, 4096 and 1808. count
// * kVertexRecord is computed in 64 bits because kVertexRecord is int64_t.
bool readVertices(CRecordReader &reader, CMesh &mesh, unsigned char *chunk)
{
    for (int first = 0; first < mesh.vertexCount; first += kChunkRecords) {
        const int count = mesh.vertexCount - first < kChunkRecords ? mesh.vertexCount - first : kChunkRecords;
        if (!reader.readBytes(chunk, count * kVertexRecord))
            return false;
        for (int k = 0; k < count; ++k) {
            const unsigned char *record = chunk + k * kVertexRecord;
            float *position = mesh.positions + (first + k) * 3;
            float *texCoord = mesh.texCoords + (first + k) * 2;
            position[0] = readFloat32(record);
            position[1] = readFloat32(record + 4);
            position[2] = readFloat32(record + 8);
            // The stored U is flipped, so a stored 0.25 becomes 0.75.
            texCoord[0] = 1.0f - readFloat32(record + 12);
            texCoord[1] = readFloat32(record + 16);
        }
    }
    return true;
}

// Reuses the vertex-sized buffer, which a full chunk of 12-byte faces fits. The first index
// outside 0..vertexCount-1 fails the file, so drawing cannot index past the vertex arrays.
bool readFaces(CRecordReader &reader, CMesh &mesh, unsigned char *chunk)
{
    for (int first = 0; first < mesh.faceCount; first += kChunkRecords) {
        const int count = mesh.faceCount - first < kChunkRecords ? mesh.faceCount - first : kChunkRecords;
        if (!reader.readBytes(chunk, count * kFaceRecord))
            return false;
        // The chunk holds count * 3 indices in file order, so index k of this chunk lands at
        // faces[first * 3 + k].
        for (int k = 0; k < count * 3; ++k) {
            const int32_t index = readInt32(chunk + k * 4);
            if (index < 0 || index >= mesh.vertexCount)
                return false;
            mesh.faces[first * 3 + k] = index;
        }
    }
    return true;
}

bool readMesh(CRecordReader &reader, CMesh &mesh, unsigned char *chunk)
{
    int32_t vertices, faces, blockLength;
    if (!reader.readInt(vertices) || !reader.readInt(faces) || !reader.readInt(blockLength))
        return false;
    // Negative counts or block lengths refuse the file before anything is skipped or allocated.
    if (vertices < 0 || faces < 0 || blockLength < 0)
        return false;
    if (!reader.skip(blockLength))
        return false;
    // Both record arrays must fit in what is left, together.
    if (!reader.holds(vertices, kVertexRecord) ||
        !reader.holds(faces * kFaceRecord + vertices * kVertexRecord, 1))
        return false;
    // Keeps (first + k) * 3 and count * 3 within int in the readers.
    if (vertices > INT_MAX / 3 || faces > INT_MAX / 3)
        return false;

    mesh.vertexCount = vertices;
    mesh.faceCount = faces;
    mesh.normalCount = vertices;
    mesh.texCoordCount = vertices;
    // Normals get one slot per vertex but are not filled by this reader. On a later read failure
    // the arrays stay with the mesh, which the caller deletes.
    mesh.positions = new float[static_cast<size_t>(vertices) * 3];
    mesh.faces = new int[static_cast<size_t>(faces) * 3];
    mesh.normals = new CVector[vertices];
    mesh.texCoords = new float[static_cast<size_t>(vertices) * 2];
    return readVertices(reader, mesh, chunk) && readFaces(reader, mesh, chunk);
}

void releaseMeshes(std::vector<CMesh *> &meshes)
{
    for (CMesh *mesh : meshes)
        delete mesh;
    meshes.clear();
}
}  // namespace

COLVBrush::COLVBrush() : meshCount(0)
{
}

COLVBrush::~COLVBrush()
{
    releaseMeshes(meshes);
}

bool COLVBrush::loadFromFile(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file) {
        showMessageBox(nullptr, EMessageBox::ObjectNotOpened);
        return false;
    }
    const bool loaded = loadFromStream(file);
    fclose(file);
    return loaded;
}

bool COLVBrush::loadFromStream(FILE *file)
{
    const int64_t left = bytesLeft(file);
    // A stream that cannot tell its size cannot bound any count: nothing is read.
    CRecordReader reader(file, left < 0 ? 0 : left);
    std::vector<CMesh *> loaded;
    // One staging buffer sized for a chunk of the larger record, shared by every mesh of the file.
    unsigned char *chunk = new unsigned char[kChunkRecords * kVertexRecord];

    int32_t count = 0;
    // Every mesh needs at least a 12-byte header, so 100 bytes left after the count allow at most
    // 8 meshes; this bounds the resize below.
    bool ok = reader.readInt(count) && count >= 0 && reader.holds(count, kMeshHeader);
    if (ok) {
        // All meshes exist before any is read, so releaseMeshes frees them all on failure,
        // including unread ones.
        loaded.resize(count, nullptr);
        for (CMesh *&mesh : loaded)
            mesh = new CMesh();
        for (int i = 0; ok && i < count; ++i)
            ok = readMesh(reader, *loaded[i], chunk);
    }
    delete[] chunk;

    // On failure the meshes loaded before stay in place untouched.
    if (!ok) {
        releaseMeshes(loaded);
        showMessageBox(nullptr, EMessageBox::ObjectCorrupt);
        return false;
    }
    // The old set is freed only once the new one is complete; the swap hands ownership of the new
    // meshes to the brush.
    releaseMeshes(meshes);
    meshes.swap(loaded);
    meshCount = count;
    return true;
}

// The texture of the last mesh stays bound afterwards.
void COLVBrush::draw()
{
    for (int i = 0; i < meshCount; ++i) {
        glBindTexture(GL_TEXTURE_2D, meshes[i]->texture);
        meshes[i]->draw();
    }
}

void COLVBrush::drawImmediate()
{
    for (int i = 0; i < meshCount; ++i) {
        glBindTexture(GL_TEXTURE_2D, meshes[i]->texture);
        meshes[i]->drawImmediate();
    }
}
