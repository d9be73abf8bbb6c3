// The finale's deformed sphere stays inside the picture: in the opening
// branch's window, and inside the corner square the glow branch copies, from
// every waypoint camera. Checked on the vertices, frame time by frame time.
#include <algorithm>

#include <gtest/gtest.h>

#include "app/assets.h"
#include "app/datafiles.h"
#include "app/timeline.h"
#include "mesh/olvbrush.h"
#include "scenes/deform.h"
#include "scenes/staging.h"
#include "scenes/timing.h"
#include "tests/support/projection.h"

namespace {

struct SBranch {
    const char *name;
    double from, to;     // demo time
    float phase;         // deformation phase per second
    float lift;          // the sphere's centre is at (0, lift, 0)
    float turnY, turnX;  // degrees per second about y, then x
    bool waypoints;      // camera from the waypoint table, else the fixed one
    int size[2];         // viewport
};

const SBranch kBranches[] = {
    {"opening",
     kRoomStart,
     kRoomStart + kRoomGlowFrom,
     1.0f,
     -39.0f,
     20.0f,
     15.0f,
     false,
     {kFrameWidth, kFrameHeight}},
    {"glow",
     kRoomStart + kRoomGlowFrom,
     kTimelineEnd,
     3.0f,
     -10.0f,
     70.0f,
     55.0f,
     true,
     {kGlowTextureSize, kGlowTextureSize}},
};

CVector eyeOf(const double (&p)[3])
{
    return CVector(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
}

TEST(FinaleFraming, DeformedSphereStaysInsideThePicture)
{
    COLVBrush source, morph;
    ASSERT_TRUE(source.loadFromFile(datafile::g_objHisphere));
    ASSERT_TRUE(morph.loadFromFile(datafile::g_objHisphere));
    ASSERT_TRUE(sphereMorphReady(source, morph));
    prepareObject(source, objectfile::g_objHisphere, {});
    const CMesh &src = *source.meshes[0];
    CMesh &dst = *morph.meshes[0];
    const float kMargin = 2.0f;
    for (const SBranch &b : kBranches) {
        int frames = 0;
        for (double t = b.from + 0.01; t < b.to; t += 1.0 / 30.0, ++frames) {
            const float time = static_cast<float>(t);
            SView view = {eyeOf(kRoomOpeningEye), eyeOf(kRoomOpeningAim), 70.0f, b.size[0], b.size[1]};
            if (b.waypoints) {
                ASSERT_TRUE(roomWaypointEye(time, static_cast<float>(t - kRoomStart), view.eye)) << t;
                view.centre = CVector();
            }
            deformSphere(src, dst, b.phase * time);
            float lowest[2] = {1e9f, 1e9f}, highest[2] = {-1e9f, -1e9f};
            for (int i = 0; i < dst.vertexCount; ++i) {
                CVector p(dst.positions[3 * i], dst.positions[3 * i + 1], dst.positions[3 * i + 2]);
                p = rotatedDegrees(p, b.turnX * time, CVector(1, 0, 0));
                p = rotatedDegrees(p, b.turnY * time, CVector(0, 1, 0));
                p.y += b.lift;
                float w[2];
                ASSERT_TRUE(projectToWindow(view, p, w[0], w[1])) << b.name << " at " << t;
                for (int k = 0; k < 2; ++k) {
                    lowest[k] = std::min(lowest[k], w[k]);
                    highest[k] = std::max(highest[k], w[k]);
                }
            }
            for (int k = 0; k < 2; ++k) {
                ASSERT_GE(lowest[k], kMargin) << b.name << " at " << t << (k ? " y" : " x");
                ASSERT_LE(highest[k], b.size[k] - kMargin) << b.name << " at " << t << (k ? " y" : " x");
            }
        }
        EXPECT_GT(frames, 400) << b.name;
    }
}

}  // namespace
