/*
 * Turns an arbitrary outline into convex pieces for the physics engine. `convexPieces` drives the
 * order: weld close points, make the winding counter-clockwise, flatten idle corners, then fan a
 * convex ring or ear-clip any other, and finally discard unusable pieces. The winding step must
 * precede the rest, because the corner, ear and area tests all read a positive value as
 * counter-clockwise.
 */
#include "engine/physics/ShapeGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

/// Twice the signed area of a triangle: positive when a → b → c turns counter-clockwise.
float turn(Vec2 a, Vec2 b, Vec2 c)
{
    const Vec2 ab = b - a;
    const Vec2 bc = c - b;
    return ab.x * bc.y - ab.y * bc.x;
}

float distanceSquared(Vec2 a, Vec2 b)
{
    const Vec2 d = b - a;
    return d.x * d.x + d.y * d.y;
}

Vec2 at(const std::vector<Vec2>& ring, std::size_t index)
{
    return ring[index % ring.size()];
}

Vec2 before(const std::vector<Vec2>& ring, std::size_t index)
{
    // Adding the size before subtracting keeps the unsigned index from wrapping: for index 0 of 4,
    // (0 + 4 - 1) % 4 gives 3.
    return ring[(index + ring.size() - 1) % ring.size()];
}

/// A piece the engine takes without complaint: no two corners merge, no sliver.
bool usable(const std::vector<Vec2>& piece, float minGap, float minArea)
{
    // The area is signed, so with a positive `minArea` a clockwise piece fails here too.
    if (piece.size() < 3 || signedArea(piece) < minArea) {
        return false;
    }
    const float gap2 = minGap * minGap;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        for (std::size_t j = i + 1; j < piece.size(); ++j) {
            if (distanceSquared(piece[i], piece[j]) < gap2) {
                return false;
            }
        }
    }
    return true;
}

/// Drops corners that are nearly straight (or tiny spikes) until every corner counts, welding
/// again where a dropped spike leaves two points close together.
void flatten(std::vector<Vec2>& ring, float minGap, float minArea)
{
    bool changed = true;
    while (changed && ring.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
            // `turn` gives twice the triangle's area, hence the doubled limit.
            if (std::fabs(turn(before(ring, i), ring[i], at(ring, i + 1))) < 2.0f * minArea) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // Erasing a corner changes its neighbours' angles, so the scan starts over; each
                // round removes at least one corner, which ends the loop.
                break;
            }
        }
        if (changed) {
            ring = weldPoints(ring, minGap, true);
        }
    }
}

bool isConvex(const std::vector<Vec2>& ring)
{
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (turn(before(ring, i), ring[i], at(ring, i + 1)) <= 0.0f) {
            return false;
        }
    }
    return true;
}

/// Boundary counts as inside, so an ear never touches another part of the outline.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c)
{
    // Holds only for a counter-clockwise a, b, c.
    return turn(a, b, p) >= 0.0f && turn(b, c, p) >= 0.0f && turn(c, a, p) >= 0.0f;
}

/// A convex ring cut into fans from its first corner, each of at most `maxCorners` corners.
std::vector<std::vector<Vec2>> fan(const std::vector<Vec2>& ring, std::size_t maxCorners)
{
    if (ring.size() <= maxCorners) {
        return {ring};
    }
    std::vector<std::vector<Vec2>> pieces;
    std::size_t first = 1;
    while (first + 1 < ring.size()) {
        // With 10 corners and a limit of 8, the first piece is 0 and 1 to 7, the second 0 and 7 to
        // 9. Sharing corner 7 leaves no gap between them. `maxCorners` must be at least 3, or
        // `first` would never advance.
        const std::size_t last = std::min(first + maxCorners - 2, ring.size() - 1);
        std::vector<Vec2> piece{ring[0]};
        piece.insert(piece.end(), ring.begin() + static_cast<std::ptrdiff_t>(first),
                     ring.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        pieces.push_back(std::move(piece));
        first = last;
    }
    return pieces;
}

/// Ear clipping of a counter-clockwise ring into triangles.
std::vector<std::vector<Vec2>> triangulate(std::vector<Vec2> ring)
{
    std::vector<std::vector<Vec2>> pieces;
    while (ring.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size() && !clipped; ++i) {
            const Vec2 a = before(ring, i);
            const Vec2 b = ring[i];
            const Vec2 c = at(ring, i + 1);
            // A straight or inward corner cannot be an ear.
            if (turn(a, b, c) <= 0.0f) {
                continue;
            }
            bool blocked = false;
            for (std::size_t j = 0; j < ring.size() && !blocked; ++j) {
                const Vec2 p = ring[j];
                // Corners are compared by value, so another ring point at the same place as a, b
                // or c does not block the ear.
                blocked = !(p == a || p == b || p == c) && inTriangle(p, a, b, c);
            }
            if (!blocked) {
                pieces.push_back({a, b, c});
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
            }
        }
        // Without an ear the ring can shrink no further; returning the triangles found so far
        // avoids an endless loop.
        if (!clipped) {
            return pieces;
        }
    }
    pieces.push_back(std::move(ring));
    return pieces;
}

} // namespace

float signedArea(std::span<const Vec2> outline)
{
    float twice = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i];
        const Vec2 q = outline[(i + 1) % outline.size()];
        // Shoelace sum: the unit square from (0, 0) counter-clockwise adds 0 + 1 + 1 + 0, giving
        // an area of 1.
        twice += p.x * q.y - q.x * p.y;
    }
    return 0.5f * twice;
}

std::vector<Vec2> weldPoints(std::span<const Vec2> points, float minGap, bool closed)
{
    const float gap2 = minGap * minGap;
    std::vector<Vec2> kept;
    kept.reserve(points.size());
    for (const Vec2 p : points) {
        // Distance is measured from the last kept point, not the previous one: with a gap of 1,
        // points at 0, 0.6 and 1.2 on a line keep 0 and 1.2.
        if (kept.empty() || distanceSquared(p, kept.back()) >= gap2) {
            kept.push_back(p);
        }
    }
    while (closed && kept.size() > 1 && distanceSquared(kept.back(), kept.front()) < gap2) {
        kept.pop_back();
    }
    return kept;
}

std::vector<std::vector<Vec2>> convexPieces(std::span<const Vec2> outline, std::size_t maxCorners,
                                            float minGap, float minArea)
{
    std::vector<Vec2> ring = weldPoints(outline, minGap, true);
    if (ring.size() < 3) {
        return {};
    }
    if (signedArea(ring) < 0.0f) {
        std::reverse(ring.begin(), ring.end());
    }
    flatten(ring, minGap, minArea);
    if (ring.size() < 3) {
        return {};
    }
    std::vector<std::vector<Vec2>> pieces =
        isConvex(ring) ? fan(ring, maxCorners) : triangulate(ring);
    // Clipping can still leave slivers, so the result may cover slightly less than the outline or
    // be empty.
    std::erase_if(pieces, [&](const std::vector<Vec2>& p) { return !usable(p, minGap, minArea); });
    return pieces;
}

} // namespace platform
