/*
 * Checks how outlines are cut into convex pieces and how close points are welded. Each listed
 * outline carries its expected area; the parameterised test splits it, checks every piece corner
 * by corner and compares the summed signed areas with that number. Clockwise, duplicated and
 * straight-cornered outlines go through the same checks, while degenerate ones must give no
 * pieces.
 */
#include "engine/physics/ShapeGeometry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::convexPieces;
using platform::signedArea;
using platform::Vec2;
using platform::weldPoints;

constexpr std::size_t maxCorners = 8;
constexpr float minGap = 0.0075f;
constexpr float minArea = 0.000025f;

struct OutlineCase {
    const char* name;
    std::vector<Vec2> outline;
    float area;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OutlineCase; failures then show the case name instead of raw bytes.
void PrintTo(const OutlineCase& c, std::ostream* os)
{
    *os << c.name;
}

// Corners run counter-clockwise with y up. The area is corners / 2 * radius^2 * sin(2 pi /
// corners), hence the factor 12 in the 24-corner cases.
std::vector<Vec2> regular(int corners, float radius)
{
    std::vector<Vec2> points;
    for (int i = 0; i < corners; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
        points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

std::vector<Vec2> reversed(std::vector<Vec2> points)
{
    std::reverse(points.begin(), points.end());
    return points;
}

/// A comb: a bar with four teeth, the kind of outline a barrier island with bays might have.
std::vector<Vec2> comb()
{
    std::vector<Vec2> points{{0.0f, 0.0f}, {7.0f, 0.0f}};
    // Teeth go from right to left to stay counter-clockwise: t = 3 adds (7,3), (6,3), (6,1),
    // (5,1), and t = 0 ends at (0,3) with no gap after it. Bar 7 x 1 plus four teeth 1 x 2 gives
    // area 15.
    for (int t = 3; t >= 0; --t) {
        const float x = 2.0f * static_cast<float>(t);
        points.push_back({x + 1.0f, 3.0f});
        points.push_back({x, 3.0f});
        if (t > 0) {
            points.push_back({x, 1.0f});
            points.push_back({x - 1.0f, 1.0f});
        }
    }
    return points;
}

class ConvexPiecesTest : public ::testing::TestWithParam<OutlineCase> {};

// Whatever the outline, the pieces must be shapes Box2D takes without asserting (convex,
// counter-clockwise, at most 8 corners, no merged corners) and must cover the outline exactly.
TEST_P(ConvexPiecesTest, PiecesAreValidConvexAndCoverTheOutline)
{
    const OutlineCase& c = GetParam();
    const auto pieces = convexPieces(c.outline, maxCorners, minGap, minArea);
    ASSERT_FALSE(pieces.empty());
    float total = 0.0f;
    for (const auto& piece : pieces) {
        ASSERT_GE(piece.size(), 3u);
        ASSERT_LE(piece.size(), maxCorners);
        const std::size_t n = piece.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 a = piece[i];
            const Vec2 b = piece[(i + 1) % n];
            const Vec2 d = piece[(i + 2) % n];
            // Cross product of two successive edges: positive for a left turn, zero for a straight
            // corner or doubled point, so those fail too.
            const float turn = (b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x);
            EXPECT_GT(turn, 0.0f) << "corner " << i << " of a piece is not convex";
            EXPECT_GE((b - a).length(), minGap);
        }
        // A clockwise piece would subtract here and overlapping pieces would count twice, either
        // of which moves the total off the expected area.
        total += signedArea(piece);
    }
    EXPECT_NEAR(total, c.area, 1e-3f * c.area);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, ConvexPiecesTest,
    ::testing::Values(
        OutlineCase{"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0f},
        OutlineCase{"square_clockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4.0f},
        OutlineCase{"l_shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5.0f},
        OutlineCase{"comb", comb(), 15.0f},
        OutlineCase{"disc_of_24", regular(24, 1.0f), 12.0f * std::sin(6.2831853f / 24.0f)},
        OutlineCase{"disc_of_24_clockwise", reversed(regular(24, 1.0f)),
                    12.0f * std::sin(6.2831853f / 24.0f)},
        OutlineCase{"duplicates_and_straight_corners",
                    {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {2, 2.001f}, {0, 2}, {0, 0}},
                    4.0f}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ConvexPieces, DegenerateOutlinesGiveNoPieces)
{
    const std::vector<std::vector<Vec2>> outlines{
        {},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
        {{0, 0}, {0.001f, 0}, {0, 0.001f}},
    };
    for (const auto& outline : outlines) {
        EXPECT_TRUE(convexPieces(outline, maxCorners, minGap, minArea).empty())
            << outline.size() << " points";
    }
}

TEST(WeldPoints, MergesPointsTooCloseToTheLastKeptOne)
{
    const std::vector<Vec2> chain{{0, 0}, {0.001f, 0}, {1, 0}, {1, 0.002f}, {2, 0}, {0.003f, 0}};
    // (0.001,0) merges into (0,0) and (1,0.002) into (1,0). The last point is far from (2,0), so
    // an open chain keeps it; in a closed one it lies 0.003 from the first point and goes.
    EXPECT_EQ(weldPoints(chain, 0.01f, false),
              (std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}, {0.003f, 0}}));
    EXPECT_EQ(weldPoints(chain, 0.01f, true), (std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}}));
}

} // namespace
