// Writer of the .obr object format.
#include "tools/datagen/obr.h"

#include <cstring>

int SObrMesh::addVertex(float x, float y, float z, float u, float v)
{
    vertices.push_back({x, y, z, u, v});
    // The new vertex's index, which addTriangle and addQuad take as their corners.
    return vertexCount() - 1;
}

void SObrMesh::addTriangle(int a, int b, int c)
{
    indices.insert(indices.end(), {a, b, c});
}

void SObrMesh::addQuad(int a, int b, int c, int d)
{
    addTriangle(a, b, c);
    // The quad splits along its a-c diagonal, and both triangles keep the quad's winding.
    addTriangle(a, c, d);
}

namespace {

void putInt(std::vector<unsigned char> &out, int32_t value)
{
    uint32_t bits;
    // The bits are copied, not the value shifted, so a negative value still gives its
    // two's-complement bytes.
    std::memcpy(&bits, &value, sizeof bits);
    // Lowest byte first on any host: 1 becomes 01 00 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>((bits >> shift) & 0xff));
}

void putFloat(std::vector<unsigned char> &out, float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putInt(out, bits);
}

}  // namespace

std::vector<unsigned char> makeObr(const std::vector<SObrMesh> &meshes)
{
    std::vector<unsigned char> out;
    putInt(out, static_cast<int32_t>(meshes.size()));
    for (const SObrMesh &mesh : meshes) {
        putInt(out, mesh.vertexCount());
        putInt(out, mesh.faceCount());
        // The block's length comes before its bytes, so a reader can step over it.
        putInt(out, static_cast<int32_t>(mesh.block.size()));
        out.insert(out.end(), mesh.block.begin(), mesh.block.end());
        for (const SObrVertex &v : mesh.vertices)
            for (float value : {v.x, v.y, v.z, v.u, v.v})
                putFloat(out, value);
        for (int32_t index : mesh.indices)
            putInt(out, index);
    }
    return out;
}
