/*
 * Starts the built game as its own process in a real window on a virtual X display, lets a script
 * save a screenshot, and judges the saved picture by its size and its variety of colours. Where
 * xvfb-run is absent the test is skipped.
 */
#include "RunGame.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

bool haveXvfb()
{
    return std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
}

/// Distinct colours in a coarse grid over the picture: a blank or single-colour frame has few.
std::size_t distinctColours(const std::filesystem::path& png, int& width, int& height)
{
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded == nullptr) {
        return 0;
    }
    // Converted to 32 bits a pixel, so that the sampling below can read each pixel as one Uint32.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    width = s->w;
    height = s->h;
    std::set<Uint32> colours;
    for (int y = 0; y < s->h; y += 16) {
        for (int x = 0; x < s->w; x += 16) {
            // The pitch counts bytes and may include padding, so the row is found in bytes before
            // x steps in whole pixels.
            const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            colours.insert(reinterpret_cast<const Uint32*>(row)[x]);
        }
    }
    SDL_FreeSurface(s);
    return colours.size();
}

TEST(WindowScreenshot, ARaceInARealWindowUnderXvfbIsDrawnAndSaved)
{
    if (!haveXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    testrun::TempDir dir;
    const auto shot = dir.path() / "window.png";
    const auto script = dir.path() / "shot.script";
    std::ofstream(script) << "wait 6\nscreenshot " << shot.string() << "\nquit\n";
    const std::string command =
        "ALSOFT_DRIVERS=null xvfb-run -a -n 200 -s '-screen 0 1280x1024x24' " +
        testrun::quote(BANANA_BINARY) + " --data-dir " + testrun::quote(dir.path().string()) +
        " --race 1 4 --window 450x800 --script " + testrun::quote(script.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(WEXITSTATUS(status), 0);
    int w = 0;
    int h = 0;
    // A picture that fails to load gives 0 colours and leaves w and h at 0.
    EXPECT_GT(distinctColours(shot, w, h), 40u);
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
}

} // namespace
