// 4 x 4 matrices as GL keeps them (column-major), for the fixed-function
// emulation: the products and the transforms of GL 1.1 and GLU.
#pragma once

struct SMatrix {
    float m[16];
};

SMatrix matrixIdentity();
SMatrix matrixMultiply(const SMatrix &a, const SMatrix &b);
SMatrix matrixRotation(float degrees, float x, float y, float z);
SMatrix matrixTranslation(float x, float y, float z);
SMatrix matrixScale(float x, float y, float z);
SMatrix matrixOrtho(double left, double right, double bottom, double top, double near, double far);
SMatrix matrixPerspective(double fovy, double aspect, double near, double far);
SMatrix matrixLookAt(const double eye[3], const double center[3], const double up[3]);
// The inverse transpose of the upper 3 x 3, for normals; column-major.
void matrixNormal(const SMatrix &a, float out[9]);
// a applied to the point or direction (x, y, z, w).
void matrixApply(const SMatrix &a, const float in[4], float out[4]);
