// The .obr object format as written: meshes as the generator builds them and
// as the tests and benchmarks make their fixtures, and the one writer of it.
#pragma once

#include <cstdint>
#include <vector>

struct SObrVertex {
    float x, y, z, u, v;
};

struct SObrMesh {
    std::vector<SObrVertex> vertices;
    std::vector<int32_t> indices;      // three corners per triangle
    std::vector<unsigned char> block;  // the opaque block, written as it is

    int addVertex(float x, float y, float z, float u, float v);
    void addTriangle(int a, int b, int c);
    // Corners a, b, c, d counter-clockwise seen from the front.
    void addQuad(int a, int b, int c, int d);
    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int faceCount() const { return static_cast<int>(indices.size() / 3); }
};

// The file's bytes: little-endian int32 counts, the block, interleaved
// x y z u v float32 vertices, int32 triangle indices.
std::vector<unsigned char> makeObr(const std::vector<SObrMesh> &meshes);
