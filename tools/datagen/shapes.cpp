// Builders of the demo's objects. Closed shapes run counter-clockwise seen from
// outside, so computed normals point out (and in again after the demo inverts them).
#include "tools/datagen/shapes.h"

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "app/datafiles.h"
#include "mesh/pi.h"
#include "scenes/staging.h"
#include "tools/datagen/blank.h"

namespace {

struct SVec {
    float x, y, z;
};

SVec add(SVec a, SVec b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
SVec sub(SVec a, SVec b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
SVec mul(SVec a, float f)
{
    return {a.x * f, a.y * f, a.z * f};
}
float dot(SVec a, SVec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
SVec cross(SVec a, SVec b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
SVec unit(SVec a)
{
    return mul(a, 1.0f / std::sqrt(dot(a, a)));
}

// Unit geodesic sphere: every face of an icosahedron split into frequency^2
// triangles, corners pushed out to the sphere and shared between faces.
struct SGeodesic {
    std::vector<SVec> points;
    std::vector<int> faces;
};

SGeodesic geodesic(int frequency)
{
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    const float base[12][3] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                               {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    const int baseFaces[60] = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                               4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                               6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    SGeodesic s;
    // Points on shared edges are met from two faces: found again by position.
    std::map<std::tuple<long, long, long>, int> known;
    auto point = [&](SVec p) {
        p = unit(p);
        const auto key =
            std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
        auto found = known.find(key);
        if (found != known.end())
            return found->second;
        s.points.push_back(p);
        return known[key] = static_cast<int>(s.points.size()) - 1;
    };
    const int n = frequency;
    for (int f = 0; f < 60; f += 3) {
        const SVec a = {base[baseFaces[f]][0], base[baseFaces[f]][1], base[baseFaces[f]][2]};
        const SVec b = {base[baseFaces[f + 1]][0], base[baseFaces[f + 1]][1], base[baseFaces[f + 1]][2]};
        const SVec c = {base[baseFaces[f + 2]][0], base[baseFaces[f + 2]][1], base[baseFaces[f + 2]][2]};
        std::vector<std::vector<int>> grid(n + 1);
        for (int i = 0; i <= n; ++i)
            for (int j = 0; i + j <= n; ++j)
                grid[i].push_back(
                    point(add(a, add(mul(sub(b, a), float(i) / n), mul(sub(c, a), float(j) / n)))));
        // Wound as the icosahedron's face: counter-clockwise from outside.
        for (int i = 0; i < n; ++i)
            for (int j = 0; i + j < n; ++j) {
                s.faces.insert(s.faces.end(), {grid[i][j], grid[i + 1][j], grid[i][j + 1]});
                if (i + j < n - 1)
                    s.faces.insert(s.faces.end(), {grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1]});
            }
    }
    return s;
}

// Texture coordinates of a direction on a sphere: longitude and latitude.
void sphereUv(SVec d, float &u, float &v)
{
    u = 0.5f + std::atan2(d.x, d.z) / (2.0f * kPiF);
    v = 0.5f - std::asin(std::fmax(-1.0f, std::fmin(1.0f, d.y))) / kPiF;
}

// A grid of quads over a rectangle: origin corner, "right" and "down" edges as
// seen from the side it faces. Images map upright and unmirrored from that side.
void addPanel(SObrMesh &mesh, SVec origin, SVec right, SVec down, int columns, int rows, float uRepeat,
              float vRepeat)
{
    const int first = mesh.vertexCount();
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const float fc = float(c) / columns, fr = float(r) / rows;
            const SVec p = add(origin, add(mul(right, fc), mul(down, fr)));
            // The loader turns u into 1 - u; store it so that s grows to the right.
            mesh.addVertex(p.x, p.y, p.z, 1.0f - fc * uRepeat, fr * vRepeat);
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int a = first + r * (columns + 1) + c;
            const int b = a + 1, d = a + columns + 1, e = d + 1;
            // right x down points away from the viewer, so this order faces it.
            mesh.addQuad(a, d, e, b);
        }
    }
}

}  // namespace

SObrMesh makeSpikie()
{
    const SGeodesic base = geodesic(16);
    // Spikes along the icosahedron's corners and edge middles: all are vertices
    // of the subdivided sphere, so every tip is a sharp vertex.
    const SGeodesic corners = geodesic(2);
    const float kBody = 85.0f, kSpike = 95.0f, kWidth = 15.0f * kPiF / 180.0f;
    SObrMesh mesh;
    for (SVec d : base.points) {
        float lift = 0.0f;
        for (SVec s : corners.points) {
            const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, dot(d, s))));
            if (angle < kWidth)
                lift = std::fmax(lift, 1.0f - angle / kWidth);
        }
        const float r = kBody + kSpike * lift * lift * (3.0f - 2.0f * lift) * 0.35f + kSpike * 0.65f * lift;
        float u, v;
        sphereUv(d, u, v);
        mesh.addVertex(d.x * r, d.y * r, d.z * r, u, v);
    }
    mesh.indices = base.faces;
    return mesh;
}

SObrMesh makeGsphere()
{
    // Smooth, gently lumpy: sphere mapping follows the normals, so the lumps
    // make the picture flow as the sphere turns (a true sphere would not move).
    const SGeodesic base = geodesic(6);
    const float kRadius = 24.0f, kLumps = 0.1f;
    SObrMesh mesh;
    for (SVec d : base.points) {
        const float lump = std::sin(3.0f * d.x + 1.0f) * std::sin(2.0f * d.y + 2.0f * d.z) +
                           0.5f * std::sin(4.0f * d.z - 3.0f * d.x + 0.5f);
        const float r = kRadius * (1.0f + kLumps * lump);
        float u, v;
        sphereUv(d, u, v);
        mesh.addVertex(d.x * r, d.y * r, d.z * r, u, v);
    }
    mesh.indices = base.faces;
    return mesh;
}

namespace {

// Colour of a cube face by its direction in the cube's own frame. In the
// corridor +z faces the camera and -x the helix's axis; bevels and corners
// between the faces are dark, so each cube reads as a solid block.
EBlankColour cubeColour(SVec n)
{
    if (std::fabs(n.x) < 0.99f && std::fabs(n.y) < 0.99f && std::fabs(n.z) < 0.99f)
        return EBlankColour::CubeBevel;
    if (n.z > 0.99f)
        return EBlankColour::CubeFront;
    if (n.x < -0.99f)
        return EBlankColour::CubeInner;
    if (std::fabs(n.y) > 0.99f)
        return EBlankColour::CubeTop;
    return EBlankColour::CubeSide;
}

// One flat face of the cube (convex, corners in order) with its own vertices,
// wound so that its normal points away from the cube's centre, in one colour
// (the front in its panel).
void addCubeFace(SObrMesh &mesh, const std::vector<SVec> &corners)
{
    SVec centre = {0, 0, 0};
    for (SVec c : corners)
        centre = add(centre, c);
    const bool flip = dot(cross(sub(corners[1], corners[0]), sub(corners[2], corners[0])), centre) < 0;
    const EBlankColour colour = cubeColour(unit(centre));
    float u, v;
    blankUv(blankColourRadius(colour), u, v);
    // The faces the corridor shows (front, inner, top and bottom) show their
    // panel, corner to corner; the rest keep one colour.
    const float panelCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const bool paneled =
        corners.size() == 4 && colour != EBlankColour::CubeSide && colour != EBlankColour::CubeBevel;
    const EBlankPanel panel = colour == EBlankColour::CubeFront   ? EBlankPanel::Front
                              : colour == EBlankColour::CubeInner ? EBlankPanel::Inner
                                                                  : EBlankPanel::Top;
    std::vector<int> indices;
    for (size_t k = 0; k < corners.size(); ++k) {
        if (paneled)
            blankPanelUv(panel, panelCorners[k][0], panelCorners[k][1], u, v);
        indices.push_back(mesh.addVertex(corners[k].x, corners[k].y, corners[k].z, u, v));
    }
    for (size_t i = 1; i + 1 < indices.size(); ++i) {
        if (flip)
            mesh.addTriangle(indices[0], indices[i + 1], indices[i]);
        else
            mesh.addTriangle(indices[0], indices[i], indices[i + 1]);
    }
}

}  // namespace

SObrMesh makeCube()
{
    const float h = 55.0f, b = 45.0f;  // half side, and where the bevel starts
    SObrMesh mesh;
    // Six faces.
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            std::vector<SVec> quad;
            const float c[4][2] = {{-b, -b}, {b, -b}, {b, b}, {-b, b}};
            for (const auto &q : c) {
                float p[3];
                p[axis] = sign * h;
                p[(axis + 1) % 3] = q[0];
                p[(axis + 2) % 3] = q[1];
                quad.push_back({p[0], p[1], p[2]});
            }
            addCubeFace(mesh, quad);
        }
    }
    // Twelve bevels between two faces, along the third axis.
    for (int along = 0; along < 3; ++along) {
        const int a1 = (along + 1) % 3, a2 = (along + 2) % 3;
        for (int s1 = -1; s1 <= 1; s1 += 2) {
            for (int s2 = -1; s2 <= 1; s2 += 2) {
                std::vector<SVec> quad;
                const float ends[2] = {-b, b};
                const float rims[2][2] = {{h, b}, {b, h}};
                for (int e = 0; e < 2; ++e) {
                    for (int r = 0; r < 2; ++r) {
                        const int rr = e == 0 ? r : 1 - r;
                        float p[3];
                        p[along] = ends[e];
                        p[a1] = s1 * rims[rr][0];
                        p[a2] = s2 * rims[rr][1];
                        quad.push_back({p[0], p[1], p[2]});
                    }
                }
                addCubeFace(mesh, quad);
            }
        }
    }
    // Eight corners.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2)
                addCubeFace(mesh,
                            {{sx * h, sy * b, sz * b}, {sx * b, sy * h, sz * b}, {sx * b, sy * b, sz * h}});
    return mesh;
}

SObrMesh makeHisphere()
{
    // Every face of the geodesic sphere of frequency 2 is a cell, itself split
    // into a grid of kCellSteps on a side, with vertices of its own: each
    // cell's texture coordinates span the lattice cell of blank.jpg corner to
    // corner, so its edges glow, and its normals turn smoothly inside it and
    // break at its edges, which sphere mapping shows as facets.
    const int kCellSteps = kHisphereFrequency / 2;
    const SGeodesic cells = geodesic(2);
    SObrMesh mesh;
    for (size_t f = 0; f + 2 < cells.faces.size(); f += 3) {
        const SVec a = cells.points[cells.faces[f]], b = cells.points[cells.faces[f + 1]],
                   c = cells.points[cells.faces[f + 2]];
        std::vector<std::vector<int>> grid(kCellSteps + 1);
        for (int i = 0; i <= kCellSteps; ++i)
            for (int j = 0; i + j <= kCellSteps; ++j) {
                const float wb = float(i) / kCellSteps, wc = float(j) / kCellSteps;
                const SVec d = unit(add(a, add(mul(sub(b, a), wb), mul(sub(c, a), wc))));
                float u, v;
                blankCellUv(wb, wc, u, v);
                grid[i].push_back(mesh.addVertex(d.x * kHisphereRadius, d.y * kHisphereRadius,
                                                 d.z * kHisphereRadius, u, v));
            }
        // Wound as the cell: counter-clockwise from outside.
        for (int i = 0; i < kCellSteps; ++i)
            for (int j = 0; i + j < kCellSteps; ++j) {
                mesh.addTriangle(grid[i][j], grid[i + 1][j], grid[i][j + 1]);
                if (i + j < kCellSteps - 1)
                    mesh.addTriangle(grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1]);
            }
    }
    return mesh;
}

SObrMesh makeTonne()
{
    // About a hundred pixels across in the finale: two dozen sides look round.
    const int kSegments = 24, kRows = 8;
    const float kHeight = 350.0f, kEnd = 100.0f, kBulge = 20.0f;
    SObrMesh mesh;
    auto radius = [&](float z) { return kEnd + kBulge * std::sin(kPiF * z / kHeight); };
    // The staves: u around, v along the axis, so the texture's rows run round it.
    for (int r = 0; r <= kRows; ++r) {
        const float z = kHeight * r / kRows;
        for (int s = 0; s <= kSegments; ++s) {
            const float a = 2.0f * kPiF * s / kSegments;
            mesh.addVertex(radius(z) * std::cos(a), radius(z) * std::sin(a), z, float(s) / kSegments * 2.0f,
                           float(r) / kRows);
        }
    }
    for (int r = 0; r < kRows; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const int a = r * (kSegments + 1) + s, b = a + 1, c = a + kSegments + 1, d = c + 1;
            mesh.addQuad(a, b, d, c);
        }
    }
    // The two lids, a little inset as in a real barrel.
    for (int end = 0; end < 2; ++end) {
        const float z = end == 0 ? 8.0f : kHeight - 8.0f;
        const float rim = radius(z) - 6.0f;
        const int centre = mesh.addVertex(0, 0, z, 0.5f, 0.5f);
        const int first = mesh.vertexCount();
        for (int s = 0; s <= kSegments; ++s) {
            const float a = 2.0f * kPiF * s / kSegments;
            mesh.addVertex(rim * std::cos(a), rim * std::sin(a), z, 0.5f + 0.25f * std::cos(a),
                           0.5f + 0.25f * std::sin(a));
        }
        for (int s = 0; s < kSegments; ++s) {
            if (end == 0)
                mesh.addTriangle(centre, first + s + 1, first + s);  // faces -z
            else
                mesh.addTriangle(centre, first + s, first + s + 1);  // faces +z
        }
    }
    return mesh;
}

std::vector<SObrMesh> makeRoom()
{
    // A tall hall: the finale's cameras look up at it, so walls rather than a
    // bare ceiling fill their views. Walls are whole tiles of the brick picture,
    // so the screen's panel (two by two tiles) sits in them without a seam.
    const float w = kRoomHalfWidth, top = kRoomCeilingZ, tile = kRoomTile;
    const int across = static_cast<int>(2 * w / tile + 0.5f),
              high = static_cast<int>((kRoomFloorZ - top) / tile + 0.5f);
    std::vector<SObrMesh> room(4);
    // A block of whole tiles of the wall from `origin` (its top left seen from
    // inside) running along `right`, from tile column c and row r.
    auto wallTiles = [&](SObrMesh &mesh, SVec origin, SVec right, int c, int r, int columns, int rows) {
        const SVec along = mul(right, tile), down = {0, 0, tile};
        addPanel(mesh, add(origin, add(mul(along, float(c)), mul(down, float(r)))),
                 mul(along, float(columns)), mul(down, float(rows)), columns, rows, float(columns),
                 float(rows));
    };
    wallTiles(room[0], {-w, w, top}, {0, -1, 0}, 0, 0, across, high);
    wallTiles(room[0], {w, -w, top}, {0, 1, 0}, 0, 0, across, high);
    wallTiles(room[0], {-w, -w, top}, {1, 0, 0}, 0, 0, across, high);
    // The wall at y = +w, around the screen at kRoomScreenColumn, kRoomScreenRow.
    const SVec screenWall = {w, w, top}, leftward = {-1, 0, 0};
    const int sc = kRoomScreenColumn, sr = kRoomScreenRow;
    wallTiles(room[0], screenWall, leftward, 0, 0, across, sr);
    wallTiles(room[0], screenWall, leftward, 0, sr, sc, 2);
    wallTiles(room[0], screenWall, leftward, sc + 2, sr, across - sc - 2, 2);
    wallTiles(room[0], screenWall, leftward, 0, sr + 2, across, high - sr - 2);
    addPanel(room[1], add(screenWall, {-sc * tile, 0, sr * tile}), {-2 * tile, 0, 0}, {0, 0, 2 * tile}, 2, 2,
             1.0f, 1.0f);
    // Floor (faces -z, up into the room) and ceiling (faces +z, down into it).
    addPanel(room[2], {w, w, kRoomFloorZ}, {-2 * w, 0, 0}, {0, -2 * w, 0}, 4, 4, 5.0f, 5.0f);
    addPanel(room[3], {-w, w, top}, {2 * w, 0, 0}, {0, -2 * w, 0}, 4, 4, 4.0f, 4.0f);
    return room;
}

SObrMesh makeTunnel()
{
    // In the demo's units (after its scale and inversion) the camera sits
    // on the axis at z 0.5 and looks down +z, depth stretched 2.5 times: a ring
    // d ahead shows at a radius of about 350 / d pixels. The texture runs
    // along the tube by the logarithm of d, kAlong repeats for every e-fold of
    // that radius: every repeat shows the same number of pixels wide for its
    // radius, none shrinks below a few pixels at the far end, and as the
    // scroll moves them the repeats grow out of the dark far end at a steady
    // pace. Nearer than kLogFrom the repeats run on evenly, behind the camera too.
    const int kSegments = 48;
    const float kRadius = 1.2f, kDemoScale = objectfile::g_objTunnel.scale,
                kEye = static_cast<float>(kTunnelEyeZ);
    const float kNear = -1.0f, kLogFrom = 0.35f, kFar = 11.6f;
    const float kAround = 2.0f;  // texture repeats around
    const float kAlong = 0.4f;   // texture repeats along, per e-fold of the depth
    std::vector<float> depths;
    for (float d = kFar; d > kLogFrom * 1.001f; d /= 1.06f)
        depths.push_back(d);
    for (float d = kLogFrom; d > kNear - 0.001f; d -= 0.1f)
        depths.push_back(d);
    SObrMesh mesh;
    // From the far end to the near one: rising z in the file, which the demo negates.
    for (float d : depths) {
        const float along =
            d > kLogFrom ? kAlong * std::log(d / kLogFrom) : kAlong * (d - kLogFrom) / kLogFrom;
        const float z = -(kEye + d) / kDemoScale;
        for (int s = 0; s <= kSegments; ++s) {
            const float a = 2.0f * kPiF * s / kSegments;
            mesh.addVertex(kRadius / kDemoScale * std::cos(a), kRadius / kDemoScale * std::sin(a), z,
                           kAround * s / kSegments, along);
        }
    }
    const int rings = static_cast<int>(depths.size());
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const int a = r * (kSegments + 1) + s, b = a + 1, c = a + kSegments + 1, d = c + 1;
            mesh.addQuad(a, b, d, c);
        }
    }
    return mesh;
}

SObrMesh makeBildegrid()
{
    SObrMesh mesh;
    addPanel(mesh, {-500, 375, 0}, {1000, 0, 0}, {0, -750, 0}, 32, 24, 1.0f, 1.0f);
    return mesh;
}
