// Pi, once for every program of the project; kPiF for float arithmetic.
#pragma once

const double kPi = 3.14159265358979323846;
const float kPiF = static_cast<float>(kPi);
