#pragma once

#include "engine/core/Math.hpp"

#include <cstddef>
#include <span>
#include <vector>

namespace platform {

/// Signed area of a closed outline: positive for a counter-clockwise winding.
float signedArea(std::span<const Vec2> outline);

/// The points with each one closer than `minGap` to the last kept point dropped; for a
/// `closed` outline also the trailing points that come too close to the first.
std::vector<Vec2> weldPoints(std::span<const Vec2> points, float minGap, bool closed);

/// Splits a simple outline (either winding, convex or not) into counter-clockwise convex
/// pieces of 3 to `maxCorners` corners that a physics engine accepts as they are: every two
/// corners of a piece at least `minGap` apart and every piece of at least `minArea`. Corners
/// that add less than `minArea` are flattened away. An outline that crosses itself yields the
/// pieces found before the crossing stopped the split.
std::vector<std::vector<Vec2>> convexPieces(std::span<const Vec2> outline, std::size_t maxCorners,
                                            float minGap, float minArea);

} // namespace platform
