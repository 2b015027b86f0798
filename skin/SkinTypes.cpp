/*
 * Does the angle arithmetic for round controls. SweepTo turns a point into an angle measured from
 * StartAngle, while PointAt takes an absolute angle and gives a point.
 */
#include "skin/SkinTypes.h"

#include <cmath>
#include <numbers>

namespace vantrel {

namespace {

constexpr double kFullTurn = 360.0;
constexpr double kHalfTurn = 180.0;

}  // namespace

double VectorAngle(double dx, double dy) {
    if (dx == 0 && dy == 0) {
        return 0;
    }
    double angle = std::atan2(dy, dx) * kHalfTurn / std::numbers::pi;
    // atan2 gives negative angles for vectors pointing up: (0,-1) is -90 and becomes 270.
    if (angle < 0) {
        angle += kFullTurn;
    }
    return angle;
}

double SweepBetween(double fromAngle, double toAngle) {
    double sweep = toAngle - fromAngle;
    // A sweep may pass through 0: from 350 to 10 is -340, which becomes 20.
    if (sweep < 0) {
        sweep += kFullTurn;
    }
    return sweep;
}

double SkinArea::SweepTo(int x, int y) const {
    return SweepBetween(StartAngle, VectorAngle(x - Centre.X, y - Centre.Y));
}

SkinPoint SkinArea::PointAt(double angle) const {
    const double radians = angle * M_PI / kHalfTurn;
    return {static_cast<int>(Centre.X + MidRadius * std::cos(radians)),
            static_cast<int>(Centre.Y + MidRadius * std::sin(radians))};
}

}  // namespace vantrel
