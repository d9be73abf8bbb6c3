// GL's matrix arithmetic: each transform multiplies the current matrix on the
// right, as GL 1.1 and GLU define them.
#include "platform/web/matrix.h"

#include <cmath>

// Zero-initialised, so only the diagonal (indices 0, 5, 10, 15, where the index is column * 4 +
// row) is set to 1.
SMatrix matrixIdentity()
{
    SMatrix r = {};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

// Computes a * b: element (row, column) is row of a dotted with column of b. A vector multiplied
// by the result is transformed by b first, then by a. r starts uninitialised, but the loops write
// all 16 entries.
SMatrix matrixMultiply(const SMatrix &a, const SMatrix &b)
{
    SMatrix r;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            r.m[column * 4 + row] = sum;
        }
    }
    return r;
}

// A zero-length axis returns the identity. Otherwise the axis is normalised first. Example: 90
// degrees about (0, 0, 1) gives c = 0, s = 1, t = 1, so m[1] = 1 and m[4] = -1: the x axis turns
// onto y.
SMatrix matrixRotation(float degrees, float x, float y, float z)
{
    SMatrix r = matrixIdentity();
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0f)
        return r;
    x /= length;
    y /= length;
    z /= length;
    const float radians = degrees * static_cast<float>(M_PI) / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float t = 1.0f - c;
    r.m[0] = x * x * t + c;
    r.m[1] = y * x * t + z * s;
    r.m[2] = x * z * t - y * s;
    r.m[4] = x * y * t - z * s;
    r.m[5] = y * y * t + c;
    r.m[6] = y * z * t + x * s;
    r.m[8] = x * z * t + y * s;
    r.m[9] = y * z * t - x * s;
    r.m[10] = z * z * t + c;
    return r;
}

// The offset goes in the fourth column (indices 12 to 14), which is added to a point only when its
// w is 1.
SMatrix matrixTranslation(float x, float y, float z)
{
    SMatrix r = matrixIdentity();
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

SMatrix matrixScale(float x, float y, float z)
{
    SMatrix r = matrixIdentity();
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

// Example: left 0 and right 800 give m[0] = 0.0025 and m[12] = -1, so x = 0 maps to -1 and x = 800
// maps to 1. Equal bounds divide by zero.
SMatrix matrixOrtho(double left, double right, double bottom, double top, double near, double far)
{
    SMatrix r = matrixIdentity();
    r.m[0] = static_cast<float>(2.0 / (right - left));
    r.m[5] = static_cast<float>(2.0 / (top - bottom));
    r.m[10] = static_cast<float>(-2.0 / (far - near));
    r.m[12] = static_cast<float>(-(right + left) / (right - left));
    r.m[13] = static_cast<float>(-(top + bottom) / (top - bottom));
    r.m[14] = static_cast<float>(-(far + near) / (far - near));
    return r;
}

// fovy is in degrees; fovy * pi / 360 is half of it in radians, so fovy 90 gives f = 1. m[11] = -1
// copies -z into w, and m[15] stays 0. Example: near 1 and far 3 give m[10] = -2 and m[14] = -3,
// so z = -1 ends at depth -1 and z = -3 at depth 1 after the divide by w.
SMatrix matrixPerspective(double fovy, double aspect, double near, double far)
{
    SMatrix r = {};
    const double f = 1.0 / std::tan(fovy * M_PI / 360.0);
    r.m[0] = static_cast<float>(f / aspect);
    r.m[5] = static_cast<float>(f);
    r.m[10] = static_cast<float>((far + near) / (near - far));
    r.m[11] = -1.0f;
    r.m[14] = static_cast<float>(2.0 * far * near / (near - far));
    return r;
}

namespace {
// A zero vector is left as it is rather than divided by zero.
void normalise(double v[3])
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0)
        return;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
}  // namespace

// side is forward x up, and upward is side x forward, so the three axes are orthonormal unless up
// is parallel to forward (then side stays zero). Rows 0 to 2 of the rotation are side, upward and
// -forward. The translation by -eye sits on the right, so it moves the eye to the origin before
// the rotation.
SMatrix matrixLookAt(const double eye[3], const double center[3], const double up[3])
{
    double forward[3] = {center[0] - eye[0], center[1] - eye[1], center[2] - eye[2]};
    normalise(forward);
    double side[3];
    cross(forward, up, side);
    normalise(side);
    double upward[3];
    cross(side, forward, upward);
    SMatrix r = matrixIdentity();
    for (int i = 0; i < 3; ++i) {
        r.m[i * 4 + 0] = static_cast<float>(side[i]);
        r.m[i * 4 + 1] = static_cast<float>(upward[i]);
        r.m[i * 4 + 2] = static_cast<float>(-forward[i]);
    }
    return matrixMultiply(r, matrixTranslation(static_cast<float>(-eye[0]), static_cast<float>(-eye[1]),
                                               static_cast<float>(-eye[2])));
}

void matrixNormal(const SMatrix &a, float out[9])
{
    const float *m = a.m;
    // Cofactors of the upper 3 x 3 are its inverse transpose times the determinant.
    const float c00 = m[5] * m[10] - m[9] * m[6];
    const float c01 = m[9] * m[2] - m[1] * m[10];
    const float c02 = m[1] * m[6] - m[5] * m[2];
    const float c10 = m[8] * m[6] - m[4] * m[10];
    const float c11 = m[0] * m[10] - m[8] * m[2];
    const float c12 = m[4] * m[2] - m[0] * m[6];
    const float c20 = m[4] * m[9] - m[8] * m[5];
    const float c21 = m[8] * m[1] - m[0] * m[9];
    const float c22 = m[0] * m[5] - m[4] * m[1];
    // Expansion along the first row: m[0], m[4], m[8] are row 0 in column-major order.
    float det = m[0] * c00 + m[4] * c01 + m[8] * c02;
    // A singular matrix yields the bare cofactors instead of infinities.
    if (det == 0.0f)
        det = 1.0f;
    // The inverse transpose's row i, column j is cofactor (i, j) over the determinant.
    const float cofactor[3][3] = {{c00, c01, c02}, {c10, c11, c12}, {c20, c21, c22}};
    // Example: a scale of (2, 1, 1) gives cofactors 1, 2, 2 and det 2, so the output diagonal is
    // 0.5, 1, 1.
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row)
            out[column * 3 + row] = cofactor[row][column] / det;
    }
}

// out[row] sums column c of a times in[c]. With w = 0 the translation column drops out, so
// directions are only rotated and scaled.
void matrixApply(const SMatrix &a, const float in[4], float out[4])
{
    for (int row = 0; row < 4; ++row)
        out[row] = a.m[row] * in[0] + a.m[4 + row] * in[1] + a.m[8 + row] * in[2] + a.m[12 + row] * in[3];
}
