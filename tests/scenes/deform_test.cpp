// The room finale's sphere deformation on a small octahedron.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "scenes/deform.h"

namespace {

// An octahedron of radius r, counter-clockwise seen from outside.
CMesh *makeOctahedron(float r)
{
    static const float kPoints[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each triangle joins one x, one y and one z point, so there is one face per octant; the first
    // four use +z and the last four use -z.
    static const int kFaces[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                                     {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    CMesh *mesh = new CMesh();
    // There is one normal and one texture coordinate pair per vertex.
    mesh->vertexCount = mesh->normalCount = mesh->texCoordCount = 6;
    mesh->faceCount = 8;
    mesh->positions = new float[18];
    for (int i = 0; i < 18; ++i)
        mesh->positions[i] = kPoints[i / 3][i % 3] * r + 0.1f * (i % 3);  // off-axis, so every step moves it
    mesh->faces = new int[24];
    std::memcpy(mesh->faces, kFaces, sizeof kFaces);
    mesh->normals = new CVector[6];
    // The empty parentheses zero the texture coordinates; the normals are left to CVector's own
    // constructor.
    mesh->texCoords = new float[12]();
    return mesh;
}

void addMesh(COLVBrush &object, CMesh *mesh)
{
    object.meshes.push_back(mesh);
    // meshCount is kept equal to the vector's size after each push.
    object.meshCount = static_cast<int>(object.meshes.size());
}

std::vector<float> positionsOf(const CMesh &mesh)
{
    return std::vector<float>(mesh.positions, mesh.positions + 3 * mesh.vertexCount);
}

// Where the octahedron of radius 2 lands at phase 0.7, worked out once in
// double precision with a float stored after every step.
TEST(SphereDeform, MovesKnownPointsWhereExpected)
{
    const float kExpected[6][3] = {
        {6.90018f, 0.20018f, 0.39982f}, {-6.90018f, 0.24334f, 0.48603f}, {0.0f, 7.11210f, 0.63238f},
        {0.0f, -6.43476f, 0.38717f},    {0.0f, 0.36204f, 7.44986f},      {0.0f, 0.25522f, -6.06132f},
    };
    CMesh *src = makeOctahedron(2.0f);
    CMesh *dst = makeOctahedron(2.0f);
    deformSphere(*src, *dst, 0.7f);
    for (int i = 0; i < 6; ++i) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(dst->positions[3 * i + c], kExpected[i][c], 1e-4) << "vertex " << i << ", axis " << c;
        // Every vertex normal has to come out at unit length.
        EXPECT_NEAR(dst->normals[i].length(), 1.0f, 1e-5) << i;
    }
    delete src;
    delete dst;
}

// At any phase each coordinate is scaled by two of the three swells, each
// between 1 and 2: its sign stays, and it grows by 1 to 4 times.
TEST(SphereDeform, ScalesEachCoordinateByOneToFourTimes)
{
    CMesh *src = makeOctahedron(1.5f);
    CMesh *dst = makeOctahedron(1.5f);
    for (float phi : {0.0f, 1.0f, 2.5f, 4.0f, 360.0f}) {
        deformSphere(*src, *dst, phi);
        for (int i = 0; i < 3 * src->vertexCount; ++i) {
            const float s = src->positions[i], d = dst->positions[i];
            // Zero coordinates, such as the x of vertices 2 to 5, must stay zero, and a ratio
            // could not be taken for them.
            if (s == 0.0f) {
                EXPECT_EQ(d, 0.0f) << i << " at " << phi;
                continue;
            }
            // The 1e-6 slack allows for float rounding in the ratio.
            EXPECT_GE(d / s, 1.0f - 1e-6f) << i << " at " << phi;
            EXPECT_LE(d / s, 4.0f + 1e-6f) << i << " at " << phi;
        }
    }
    delete src;
    delete dst;
}

TEST(SphereDeform, DependsOnlyOnSourceAndTimeAndNeverWritesTheSource)
{
    CMesh *src = makeOctahedron(1.5f);
    CMesh *dst = makeOctahedron(1.5f);
    const std::vector<float> source = positionsOf(*src);

    deformSphere(*src, *dst, 3.0f * 120.0f);
    const std::vector<float> first = positionsOf(*dst);
    std::vector<CVector> firstNormals(dst->normals, dst->normals + dst->vertexCount);
    // A different phase must change dst, so that the equality after the next call shows a
    // recomputation and not a result left in place.
    deformSphere(*src, *dst, 3.0f * 121.5f);
    EXPECT_NE(positionsOf(*dst), first);
    // Going back to the first phase has to give the same positions and normals bit for bit, so
    // nothing is carried over from the previous call.
    deformSphere(*src, *dst, 3.0f * 120.0f);

    EXPECT_EQ(positionsOf(*dst), first);
    for (int i = 0; i < dst->vertexCount; ++i) {
        EXPECT_EQ(dst->normals[i].x, firstNormals[i].x) << i;
        EXPECT_EQ(dst->normals[i].y, firstNormals[i].y) << i;
        EXPECT_EQ(dst->normals[i].z, firstNormals[i].z) << i;
    }
    EXPECT_EQ(positionsOf(*src), source);
    delete src;
    delete dst;
}

TEST(SphereDeform, ReadyOnlyWithMatchingFirstMeshes)
{
    COLVBrush empty;
    COLVBrush a;
    COLVBrush b;
    COLVBrush other;
    addMesh(a, makeOctahedron(1.0f));
    addMesh(b, makeOctahedron(1.0f));
    CMesh *small = makeOctahedron(1.0f);
    // The arrays still hold six vertices; only the count is lowered.
    small->vertexCount = 5;  // fewer vertices than the source
    addMesh(other, small);

    EXPECT_TRUE(sphereMorphReady(a, b));
    // A brush with no meshes has no first mesh, so it fails on either side.
    EXPECT_FALSE(sphereMorphReady(empty, b));
    EXPECT_FALSE(sphereMorphReady(a, empty));
    EXPECT_FALSE(sphereMorphReady(a, other));
}

}  // namespace
