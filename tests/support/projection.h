// Where points land in the window under the fixed-function camera the scenes
// set up (gluLookAt, glRotatef, gluPerspective with aspect 1), for checks that
// reason about a frame without drawing it.
#pragma once

#include "mesh/vector.h"

// v turned by `degrees` about `axis`, as glRotatef turns a point.
CVector rotatedDegrees(CVector v, float degrees, CVector axis);

struct SView {
    CVector eye;
    CVector centre;
    float fovY;  // degrees; the aspect is 1
    int width;   // viewport, pixels
    int height;
};

// Window position of world point p (x right, y up, origin lower left); false
// when p lies behind the eye.
bool projectToWindow(const SView &view, CVector p, float &x, float &y);
