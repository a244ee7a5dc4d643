#pragma once

#include "devices/headless/HeadlessDisplay.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::test {

/// A scene with the main camera (whole track, black clear colour) drawn into the headless
/// software surface, plus helpers to make plain pictures and read the drawn pixels back.
class DrawFixture : public ::testing::Test {
  protected:
    DrawFixture();

    /// A sprite of one colour, `w` x `h` texture pixels at `pixelsPerUnit`.
    const Sprite& solidSprite(int w, int h, Color color, float pixelsPerUnit = 100.0f);
    /// A sprite whose left half is `left` and right half `right` (to see turns and mirrors).
    const Sprite& twoToneSprite(int w, int h, Color left, Color right,
                                float pixelsPerUnit = 100.0f);
    /// A sprite over a texture the test paints itself.
    const Sprite& spriteOf(std::shared_ptr<Texture> texture, float pixelsPerUnit);

    /// A new top-level object at a world position with a renderer showing the sprite.
    SpriteRenderer& place(const Sprite& sprite, Vec2 at, float degrees = 0.0f, int order = 0);

    /// Draws the scene and reads a screen pixel (interface pixels, y from the top).
    Color drawnAt(int x, int y);
    void drawFrame();
    Color pixel(int x, int y) const { return display_->pixel(x, y); }

    EngineContext context_;
    Scene scene_{context_};
    std::unique_ptr<HeadlessDisplay> display_;
    Camera* camera_ = nullptr;
    std::vector<std::unique_ptr<Sprite>> sprites_;
};

/// Channels equal within a tolerance of a few 8-bit steps (smooth scaling blends edges).
::testing::AssertionResult near(Color actual, Color expected, float tolerance = 0.03f);

inline constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

} // namespace platform::test
