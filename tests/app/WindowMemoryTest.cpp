/*
 * Checks how a window's size, place and full-screen state survive from one launch to the next:
 * written to a JSON file, read back, and fitted to the screens now present. Size is required for a
 * memory to count at all, while the place is optional and is carried as an empty optional when
 * unknown.
 */
#include "app/WindowMemory.hpp"

#include "scene/RunGame.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using app::WindowMemory;
using Placement = WindowMemory::Placement;
using Point = Placement::Point;

TEST(WindowMemory, WritesAndReadsBackWhatTheWindowWas)
{
    testrun::TempDir dir;
    // The test makes neither of the folders in between, so save has to create them; load on the
    // absent file gives an empty result, not an error.
    const auto path = dir.path() / "config" / "banana-racer" / "window.json";
    EXPECT_FALSE(WindowMemory::load(path).has_value());
    Placement p;
    p.width = 600;
    p.height = 900;
    // A negative coordinate is a real place, as on a screen above the main one, and must not be
    // read as missing.
    p.position = Point{340, -20};
    p.fullscreen = true;
    ASSERT_TRUE(WindowMemory::save(path, p));
    const auto back = WindowMemory::load(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 600);
    EXPECT_EQ(back->height, 900);
    ASSERT_TRUE(back->position.has_value());
    EXPECT_EQ(back->position->x, 340);
    EXPECT_EQ(back->position->y, -20);
    EXPECT_TRUE(back->fullscreen);
    // Wayland's windows have no place: none is written, none read.
    p.position.reset();
    ASSERT_TRUE(WindowMemory::save(path, p));
    EXPECT_FALSE(WindowMemory::load(path)->position.has_value());
}

TEST(WindowMemory, AFileThatIsNoWindowOfOursIsNoMemory)
{
    // Both width and height must be there, be numbers and lie in a sensible range; failing any of
    // these rejects the whole text.
    for (const char* text :
         {"", "not json", "[]", "{\"width\": 600}", "{\"width\": -5, \"height\": 900}",
          "{\"width\": 600, \"height\": 99999999}", "{\"width\": \"600\", \"height\": 900}"}) {
        EXPECT_FALSE(WindowMemory::parse(text).has_value()) << text;
    }
    // A place that is no number is dropped, the size kept.
    const auto odd = WindowMemory::parse("{\"width\": 600, \"height\": 900, \"x\": \"left\"}");
    ASSERT_TRUE(odd.has_value());
    EXPECT_FALSE(odd->position.has_value());
}

TEST(WindowMemory, FittedToTheScreensPresent)
{
    const std::vector<WindowMemory::Area> one{{0, 0, 1920, 1040}};
    // The second screen starts where the first ends, at x 1920, so a window at x 2000 lies on it
    // alone.
    const std::vector<WindowMemory::Area> two{{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        Placement in;
        std::vector<WindowMemory::Area> areas;
        int width, height;
        // False means that fitted leaves the position empty; x and y are then ignored.
        bool placed;
        int x, y;
    };
    const auto at = [](int w, int h, std::optional<Point> p) {
        Placement pl;
        pl.width = w;
        pl.height = h;
        pl.position = p;
        return pl;
    };
    // Size is clamped before place: a height of 2000 becomes 1040, which leaves only y 0. The
    // window hanging off the edge moves to x 1920 - 600 = 1320 and y 1040 - 900 = 140. With no
    // screens to go by, nothing is changed.
    const Case cases[] = {
        {"fits as it is", at(600, 900, Point{100, 50}), one, 600, 900, true, 100, 50},
        {"too tall: clamped", at(600, 2000, Point{100, 50}), one, 600, 1040, true, 100, 0},
        {"on the second screen", at(600, 900, Point{2000, 10}), two, 600, 900, true, 2000, 10},
        {"that screen is gone: centred", at(600, 900, Point{2000, 10}), one, 600, 900, false, 0, 0},
        {"hanging off the edge: moved in", at(600, 900, Point{1500, 500}), one, 600, 900, true,
         1320, 140},
        {"no place known", at(5000, 5000, std::nullopt), one, 1920, 1040, false, 0, 0},
        {"no screens known: as it is", at(5000, 5000, Point{9, 9}), {}, 5000, 5000, true, 9, 9},
    };
    for (const Case& c : cases) {
        const Placement out = WindowMemory::fitted(c.in, c.areas);
        EXPECT_EQ(out.width, c.width) << c.what;
        EXPECT_EQ(out.height, c.height) << c.what;
        EXPECT_EQ(out.position.has_value(), c.placed) << c.what;
        // EXPECT carries on after a failure, so the position is tested again before it is read.
        if (out.position && c.placed) {
            EXPECT_EQ(out.position->x, c.x) << c.what;
            EXPECT_EQ(out.position->y, c.y) << c.what;
        }
    }
}

} // namespace
