/*
 * Turns vectors as glRotatef does, by the Rodrigues formula, and projects world points to window
 * pixels. It uses the same forward, side and up basis that gluLookAt builds and a perspective
 * scale, without calling GL.
 */
#include "tests/support/projection.h"

#include <cmath>

#include "mesh/pi.h"

namespace {

float dot(CVector a, CVector b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

CVector rotatedDegrees(CVector v, float degrees, CVector axis)
{
    axis.normalize();
    const float a = degrees * kPiF / 180.0f, c = std::cos(a), s = std::sin(a);
    const CVector k = axis;
    const CVector kxv = k.cross(v);
    // This is the axis term k(k·v)(1−c). For example, 90 degrees about z turns (1,0,0) into
    // (0,1,0).
    const float kv = dot(k, v) * (1 - c);
    return CVector(v.x * c + kxv.x * s + k.x * kv, v.y * c + kxv.y * s + k.y * kv,
                   v.z * c + kxv.z * s + k.z * kv);
}

bool projectToWindow(const SView &view, CVector p, float &x, float &y)
{
    // gluLookAt's basis with up (0, 1, 0): forward, side, true up.
    CVector f(view.eye, view.centre);
    f.normalize();
    CVector side = f.cross(CVector(0, 1, 0));
    side.normalize();
    const CVector up = side.cross(f);
    const CVector d(view.eye, p);
    const float depth = dot(d, f);
    if (depth <= 0.0f)
        return false;
    // cot(fovY/2)/depth maps the frustum edge to ±1. With fovY 90, a point whose side offset
    // equals its depth lands at x = width.
    const float scale = 1.0f / std::tan(view.fovY * kPiF / 360.0f) / depth;
    x = (dot(d, side) * scale + 1.0f) * 0.5f * view.width;
    y = (dot(d, up) * scale + 1.0f) * 0.5f * view.height;
    return true;
}
