// The objects load through the demo's reader with the mesh counts the scenes
// expect, and are shaped for the scale and camera of the scene that shows them.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/assets.h"
#include "app/datafiles.h"
#include "app/timeline.h"
#include "draw/camera.h"
#include "mesh/olvbrush.h"
#include "mesh/pi.h"
#include "scenes/staging.h"
#include "scenes/timing.h"
#include "tools/datagen/shapes.h"

namespace {

struct SBox {
    float lo[3] = {1e30f, 1e30f, 1e30f};
    float hi[3] = {-1e30f, -1e30f, -1e30f};
    float maxRadius = 0;
};

SBox bounds(const CMesh &m)
{
    SBox b;
    for (int i = 0; i < m.vertexCount; ++i) {
        const float *p = m.positions + 3 * i;
        for (int k = 0; k < 3; ++k) {
            b.lo[k] = std::min(b.lo[k], p[k]);
            b.hi[k] = std::max(b.hi[k], p[k]);
        }
        b.maxRadius = std::max(b.maxRadius, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
    }
    return b;
}

// Loads an object as it is in the file.
void load(COLVBrush &brush, const char *path)
{
    ASSERT_TRUE(brush.loadFromFile(path)) << path;
}

// Loads an object and prepares it as the demo's start-up does (scaled,
// turned inside out where its row says so), textures aside.
void load(COLVBrush &brush, const SObjectFile &object)
{
    load(brush, object.path);
    prepareObject(brush, object, {});
}

// Fraction of triangles whose normal points away from `centre` (the rest point towards it).
float outwardShare(const CMesh &m, CVector centre, bool radialInXyOnly = false)
{
    int outward = 0;
    for (int f = 0; f < m.faceCount; ++f) {
        const float *p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = m.positions + 3 * m.faces[3 * f + k];
        const CVector a(p[0][0], p[0][1], p[0][2]), b(p[1][0], p[1][1], p[1][2]),
            c(p[2][0], p[2][1], p[2][2]);
        const CVector n = CVector(a, b).cross(CVector(a, c));
        CVector r((a.x + b.x + c.x) / 3 - centre.x, (a.y + b.y + c.y) / 3 - centre.y,
                  (a.z + b.z + c.z) / 3 - centre.z);
        if (radialInXyOnly)
            r.z = 0;
        outward += n.x * r.x + n.y * r.y + n.z * r.z > 0;
    }
    return static_cast<float>(outward) / static_cast<float>(std::max(1, m.faceCount));
}

// Mesh counts the scenes expect: the room textures four meshes, the rest use one.
int expectedMeshes(const char *path)
{
    return std::string(path) == datafile::g_objRom ? 4 : 1;
}

TEST(Objects, LoadWithTheirMeshCountsAndValidIndices)
{
    for (const SDataFile &file : kDataFiles) {
        if (file.kind != EDataKind::Object)
            continue;
        COLVBrush brush;
        ASSERT_TRUE(brush.loadFromFile(file.path)) << file.path;
        ASSERT_EQ(brush.meshCount, expectedMeshes(file.path)) << file.path;
        for (int i = 0; i < brush.meshCount; ++i) {
            const CMesh &m = *brush.meshes[i];
            EXPECT_GT(m.faceCount, 0) << file.path;
            for (int k = 0; k < m.faceCount * 3; ++k)
                ASSERT_TRUE(m.faces[k] >= 0 && m.faces[k] < m.vertexCount) << file.path;
        }
    }
}

// Closed shapes wind counter-clockwise from outside, so the demo's inversion
// turns their normals inward; the room's panels all face into the room.
TEST(Objects, WindingFacesTheWayTheScenesLookAtThem)
{
    const char *closed[] = {datafile::g_objSpikie, datafile::g_objGsphere, datafile::g_objCube,
                            datafile::g_objHisphere};
    for (const char *path : closed) {
        COLVBrush brush;
        load(brush, path);
        EXPECT_EQ(outwardShare(*brush.meshes[0], CVector()), 1.0f) << path;
    }
    COLVBrush tunnel;
    load(tunnel, datafile::g_objTunnel);
    EXPECT_EQ(outwardShare(*tunnel.meshes[0], CVector(), true), 1.0f);
    COLVBrush room;
    load(room, datafile::g_objRom);
    const CVector middle(0, 0, (kRoomCeilingZ + kRoomFloorZ) / 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(outwardShare(*room.meshes[i], middle), 0.0f) << "room mesh " << i;
}

TEST(Objects, SpikieTipsStayInsideTheNearPlaneMargin)
{
    COLVBrush spikie;
    load(spikie, objectfile::g_objSpikie);
    const SBox b = bounds(*spikie.meshes[0]);
    // Centred 2 in front of the eye: tips within 1 keep clear of the near plane at 1.
    EXPECT_LT(b.maxRadius, 1.0f);
    EXPECT_GT(b.maxRadius, 0.6f);  // still a good part of the 75-degree view
}

TEST(Objects, GsphereSurroundsTheSpheresCamera)
{
    COLVBrush gsphere;
    load(gsphere, objectfile::g_objGsphere);
    const CMesh &m = *gsphere.meshes[0];
    float nearest = 1e30f;
    for (int i = 0; i < m.vertexCount; ++i) {
        const float *p = m.positions + 3 * i;
        nearest = std::min(nearest, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
    }
    // Every wall must lie beyond the near plane, seen from the eye.
    EXPECT_GT(nearest, static_cast<float>(-kSpheresEyeZ) + 1.0f + 1.0f);
}

// The tunnel as the demo prepares it (scaled, inverted) around its camera at
// z 0.5, looking down +z with depth stretched 2.5 times under a 45-degree
// view 600 pixels high: a ring d ahead shows at about 350 / d pixels.
float tunnelRingPixels(float d)
{
    return 300.0f / std::tan(22.5f * kPiF / 180.0f) * 1.2f / (2.5f * d);
}

TEST(Objects, TunnelSurroundsItsCameraAndEndsInASmallHole)
{
    COLVBrush tunnel;
    load(tunnel, objectfile::g_objTunnel);
    const SBox b = bounds(*tunnel.meshes[0]);
    EXPECT_FLOAT_EQ(b.lo[0], -b.hi[0]);
    EXPECT_NEAR(b.hi[0], 1.2f, 0.01f);
    // Behind the eye, for the swinging camera's wide looks to the side.
    EXPECT_LT(b.lo[2], 0.0f);
    // Ahead, far enough to narrow to a hole, small enough to show a hole.
    const float hole = tunnelRingPixels(b.hi[2] - static_cast<float>(kTunnelEyeZ));
    EXPECT_GT(hole, 15.0f);
    EXPECT_LT(hole, 45.0f);
}

// No repeat of the texture along the tube shows narrower than a few pixels,
// however far down it: sub-pixel repeats sparkle as the texture scrolls.
TEST(Objects, TunnelRepeatsStayWiderThanAFewPixels)
{
    COLVBrush tunnel;
    load(tunnel, objectfile::g_objTunnel);
    const CMesh &m = *tunnel.meshes[0];
    float narrowest = 1e30f;
    for (int f = 0; f < m.faceCount * 3; ++f) {
        const int a = m.faces[f], b = m.faces[f - f % 3 + (f + 1) % 3];
        const float eye = static_cast<float>(kTunnelEyeZ);
        const float da = m.positions[3 * a + 2] - eye, db = m.positions[3 * b + 2] - eye;
        const float repeats = std::fabs(m.texCoords[2 * a + 1] - m.texCoords[2 * b + 1]);
        if (da < 0.4f || db < 0.4f || repeats < 1e-4f)
            continue;
        narrowest = std::min(narrowest, std::fabs(tunnelRingPixels(da) - tunnelRingPixels(db)) / repeats);
    }
    EXPECT_GT(narrowest, 10.0f) << "pixels per repeat";
}

TEST(Objects, CubesOfTheHelixLeaveTheAxisFree)
{
    COLVBrush cube;
    load(cube, objectfile::g_objCube);
    const SBox b = bounds(*cube.meshes[0]);
    const float half = b.hi[0];
    // Neighbours on the helix lie kHelixStep apart in z.
    EXPECT_LT(2 * half, kHelixStep);
    EXPECT_GT(2 * half, 2.0f);
    EXPECT_LT(half * std::sqrt(2.0f), kHelixRadius - 2.0f);  // the camera flies within about 1.2 of the axis
}

// Small enough that the finale's deformation stays smooth and in the picture,
// fine enough that its outline does not show corners.
TEST(Objects, HisphereIsARoundSphereOfAboutSeven)
{
    COLVBrush sphere;
    load(sphere, objectfile::g_objHisphere);
    const CMesh &m = *sphere.meshes[0];
    EXPECT_GE(m.vertexCount, 500);
    EXPECT_LE(m.vertexCount, 2000);
    float nearest = 1e30f;
    for (int i = 0; i < m.vertexCount; ++i) {
        const float *p = m.positions + 3 * i;
        nearest = std::min(nearest, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
    }
    EXPECT_NEAR(bounds(m).maxRadius, 7.0f, 0.5f);
    EXPECT_NEAR(nearest, bounds(m).maxRadius, 0.01f);
}

// Position of a room-frame point in world space is M * p; this undoes it for a
// rotation of `degrees` about a unit axis, as glRotatef builds it.
CVector unrotate(CVector v, CVector axis, float degrees)
{
    const float len = axis.length();
    const float x = axis.x / len, y = axis.y / len, z = axis.z / len;
    const float a = -degrees * kPiF / 180.0f, c = std::cos(a), s = std::sin(a);
    return CVector(
        (c + x * x * (1 - c)) * v.x + (x * y * (1 - c) - z * s) * v.y + (x * z * (1 - c) + y * s) * v.z,
        (y * x * (1 - c) + z * s) * v.x + (c + y * y * (1 - c)) * v.y + (y * z * (1 - c) - x * s) * v.z,
        (z * x * (1 - c) - y * s) * v.x + (z * y * (1 - c) + x * s) * v.y + (c + z * z * (1 - c)) * v.z);
}

class RoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        load(room, objectfile::g_objRom);
        for (int i = 0; i < room.meshCount; ++i) {
            const SBox m = bounds(*room.meshes[i]);
            for (int k = 0; k < 3; ++k) {
                box.lo[k] = std::min(box.lo[k], m.lo[k]);
                box.hi[k] = std::max(box.hi[k], m.hi[k]);
            }
        }
    }
    // Inside, with the near plane's distance to spare from every wall.
    bool inside(CVector p) const
    {
        const float v[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k)
            if (v[k] < box.lo[k] + 1.0f || v[k] > box.hi[k] - 1.0f)
                return false;
        return true;
    }
    COLVBrush room;
    SBox box;
};

TEST_F(RoomTest, EveryCameraOfTheFinaleStandsInside)
{
    // Opening branch: the room turns about its own z under a fixed eye; in
    // the room's frame the eye circles about its axis.
    const CVector openingEye =
        unrotate(CVector(static_cast<float>(kRoomOpeningEye[0]), static_cast<float>(kRoomOpeningEye[1]),
                         static_cast<float>(kRoomOpeningEye[2])),
                 CVector(1, 0, 0), 90);
    for (int step = 0; step < 360; ++step) {
        CVector eye = openingEye;
        rotateAboutZ(eye, step * kPiF / 180.0f);
        EXPECT_TRUE(inside(eye)) << "opening, angle " << step;
    }
    // Glow branch: the demo's own waypoint cameras, over the whole branch;
    // the finale's clock is the time since it began.
    for (double t = kRoomStart + kRoomGlowFrom; t < kTimelineEnd; t += 0.05) {
        CVector eye;
        if (!roomWaypointEye(static_cast<float>(t), static_cast<float>(t - kRoomStart), eye))
            continue;
        const CVector local = unrotate(CVector(eye.x, eye.y - 5, eye.z + 36), CVector(1, 0.3f, 0), 90);
        EXPECT_TRUE(inside(local)) << "glow, t " << t;
    }
}

// The glow branch's cameras look up from low down: the room is tall enough
// that walls, the screen and the floor fill their views, not the ceiling.
TEST_F(RoomTest, GlowCamerasSeeMoreWallThanCeiling)
{
    const float spread = std::tan(35.0f * kPiF / 180.0f);
    for (double t = kRoomStart + kRoomGlowFrom; t < kTimelineEnd; t += 0.25) {
        CVector eye;
        if (!roomWaypointEye(static_cast<float>(t), static_cast<float>(t - kRoomStart), eye))
            continue;
        // gluLookAt's basis toward the origin, up +y.
        CVector forward(eye, CVector());
        forward.normalize();
        CVector side = forward.cross(CVector(0, 1, 0));
        side.normalize();
        const CVector up = side.cross(forward);
        const CVector from = unrotate(CVector(eye.x, eye.y - 5, eye.z + 36), CVector(1, 0.3f, 0), 90);
        int ceiling = 0, rays = 0;
        for (int j = 0; j < 9; ++j)
            for (int i = 0; i < 9; ++i, ++rays) {
                const float a = (i - 4) / 4.5f * spread, b = (j - 4) / 4.5f * spread;
                const CVector d =
                    unrotate(CVector(forward.x + side.x * a + up.x * b, forward.y + side.y * a + up.y * b,
                                     forward.z + side.z * a + up.z * b),
                             CVector(1, 0.3f, 0), 90);
                // The wall it meets first: the nearest of the three it heads for.
                const float o[3] = {from.x, from.y, from.z}, v[3] = {d.x, d.y, d.z};
                float nearest = 1e30f;
                int axis = 0;
                for (int k = 0; k < 3; ++k) {
                    if (v[k] == 0.0f)
                        continue;
                    const float reach = ((v[k] > 0 ? box.hi[k] : box.lo[k]) - o[k]) / v[k];
                    if (reach < nearest) {
                        nearest = reach;
                        axis = k;
                    }
                }
                ceiling += axis == 2 && v[2] < 0 ? 1 : 0;  // -z is up
            }
        EXPECT_LE(ceiling * 3, rays) << "t " << t;
    }
}

TEST_F(RoomTest, BarrelsStandOnTheFloor)
{
    COLVBrush tonne;
    load(tonne, objectfile::g_objTonne);
    const SBox b = bounds(*tonne.meshes[0]);
    // The finale puts each barrel's origin at z 80 of the room's frame, where +z is down.
    EXPECT_NEAR(80.0f + b.hi[2], box.hi[2], 0.5f);
    EXPECT_GT(b.hi[2] - b.lo[2], 10.0f);
    // The two barrels stand 26 apart: they must not run into each other.
    EXPECT_LT(b.hi[0], 13.0f);
}

}  // namespace
