#include "TestNames.hpp"
#include "engine/render/DrawFixture.hpp"

#include "devices/sdl/SdlRenderer.hpp"
#include "engine/particles/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace platform::test {
namespace {

// The software renderer's copy cache draws turned, mirrored and scaled sprites from copies
// made once. These cases draw the same sprite with the cache and without it and compare the
// screen around it.

/// A picture with detail everywhere: colour ramps across and up, a dark cross, and a
/// transparent corner, so turning, mirroring or scaling it wrongly shows.
std::shared_ptr<Texture> detailedPicture(int w, int h)
{
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x) / static_cast<float>(w - 1);
            const float fy = static_cast<float>(y) / static_cast<float>(h - 1);
            Color c{fx, fy, 1.0f - fx, 1.0f};
            if (x == w / 3 || y == h / 4) {
                c = {0.1f, 0.1f, 0.1f, 1.0f};
            }
            if (x > w * 3 / 4 && y > h * 3 / 4) {
                c.a = 0.0f;
            }
            t->setPixel(x, y, c);
        }
    }
    t->upload();
    return t;
}

struct Region {
    int x0;
    int y0;
    int x1;
    int y1;
};

/// The drawn pixels of a screen region, 8-bit channels.
std::vector<int> grab(const HeadlessDisplay& display, Region r)
{
    std::vector<int> out;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            const Color c = display.pixel(x, y);
            for (float v : {c.r, c.g, c.b}) {
                out.push_back(static_cast<int>(std::lround(v * 255.0f)));
            }
        }
    }
    return out;
}

struct Difference {
    double mean = 0.0;
    int largest = 0;
};

Difference compare(const std::vector<int>& a, const std::vector<int>& b)
{
    Difference d;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int off = std::abs(a[i] - b[i]);
        d.mean += off;
        d.largest = std::max(d.largest, off);
    }
    d.mean /= static_cast<double>(a.size());
    return d;
}

struct CopyCase {
    const char* name;
    float degrees;
    /// Object scale; the picture is 60 x 40 texture pixels at 100 a unit.
    float scale;
    bool mirror;
    Color tint;
};
void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class CopyCacheTest : public DrawFixture, public ::testing::WithParamInterface<CopyCase> {
  protected:
    SdlRenderer& renderer() { return display_->renderer(); }
};

TEST_P(CopyCacheTest, DrawsTheSamePictureAsTheDirectCopy)
{
    const CopyCase& c = GetParam();
    const Sprite& sprite = spriteOf(detailedPicture(60, 40), 100.0f);
    // Off the pixel grid on purpose: world (0.333, 1.217) is screen (393.3, 518.3).
    SpriteRenderer& r = place(sprite, {0.333f, 1.217f}, c.degrees);
    r.object().setLocalScale({c.scale, c.scale, 1.0f});
    r.setFlipX(c.mirror);
    r.setColor(c.tint);
    const Region around{393 - 80, 518 - 80, 393 + 80, 518 + 80};

    renderer().setCopyCache(false);
    drawFrame();
    const std::vector<int> direct = grab(*display_, around);

    renderer().setCopyCache(true);
    drawFrame();
    EXPECT_EQ(renderer().copyCacheFigures().misses, 0u) << "a copy seen once is drawn directly";
    EXPECT_EQ(grab(*display_, around), direct);
    drawFrame();
    const std::vector<int> made = grab(*display_, around);
    drawFrame();
    const std::vector<int> reused = grab(*display_, around);
    const SdlRenderer::CopyCacheFigures figures = renderer().copyCacheFigures();
    EXPECT_EQ(figures.misses, 1u) << "made at its second sight";
    EXPECT_EQ(figures.hits, 1u) << "then drawn from the cache";
    EXPECT_EQ(made, reused);

    const Difference d = compare(direct, made);
    const bool turned = c.degrees != 0.0f || c.mirror;
    if (!turned) {
        // A scaled copy lands on the very pixels of the direct one.
        EXPECT_EQ(d.largest, 0);
    } else {
        // A turn kept to whole degrees moves edges by a fraction of a pixel at most (a copy one
        // pixel off is a mean difference of about 1).
        EXPECT_LT(d.mean, 0.3) << "largest difference " << d.largest;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CopyCacheTest,
    ::testing::Values(
        CopyCase{"HalfSize", 0.0f, 0.5f, false, kWhite},
        CopyCase{"Enlarged", 0.0f, 1.7f, false, kWhite},
        CopyCase{"ScaledTintedHalfSeen", 0.0f, 0.8f, false, {1.0f, 0.5f, 0.2f, 0.5f}},
        CopyCase{"Mirrored", 0.0f, 1.0f, true, kWhite},
        CopyCase{"Turned17", 17.0f, 1.0f, false, kWhite},
        CopyCase{"Turned45Scaled", 45.0f, 1.3f, false, kWhite},
        CopyCase{"Turned133Point4", 133.4f, 1.0f, false, kWhite},
        CopyCase{"TurnedBackMirroredTinted", -71.6f, 0.9f, true, {0.6f, 1.0f, 0.8f, 0.7f}}),
    [](const ::testing::TestParamInfo<CopyCase>& c) { return std::string(c.param.name); });

class CopyCacheLimits : public DrawFixture {
  protected:
    SdlRenderer& renderer() { return display_->renderer(); }
};

TEST_F(CopyCacheLimits, ManySizesAndTurnsStayWithinTheCacheAndTheLatestAreKept)
{
    renderer().setCopyCache(true);
    const Sprite& sprite = spriteOf(detailedPicture(120, 90), 100.0f);
    SpriteRenderer& r = place(sprite, {0.0f, 0.0f});
    // 300 distinct turns at 1.5 times the size: about 250 x 250 pixels each, far more than the
    // cache holds together.
    r.object().setLocalScale({1.5f, 1.5f, 1.0f});
    for (int i = 0; i < 300; ++i) {
        r.object().setRotation(static_cast<float>(i) + 0.2f);
        // Seen twice, so each is kept.
        drawFrame();
        drawFrame();
        const SdlRenderer::CopyCacheFigures f = renderer().copyCacheFigures();
        ASSERT_LE(f.pixels, SdlRenderer::kCopyCachePixels) << "after turn " << i;
    }
    const SdlRenderer::CopyCacheFigures full = renderer().copyCacheFigures();
    EXPECT_EQ(full.misses, 300u);
    EXPECT_EQ(full.hits, 0u);
    EXPECT_GT(full.copies, 1u);
    // The last turn drawn is still there.
    drawFrame();
    EXPECT_EQ(renderer().copyCacheFigures().hits, 1u);

    // Turning the cache off gives its memory back.
    renderer().setCopyCache(false);
    EXPECT_EQ(renderer().copyCacheFigures().copies, 0u);
    EXPECT_EQ(renderer().copyCacheFigures().pixels, 0u);
}

TEST_F(CopyCacheLimits, DustSpecksWithTheirTintBakedInLookAsTintedOnes)
{
    // A trail of half-seen tinted specks of many sizes over a detailed picture.
    place(spriteOf(detailedPicture(300, 300), 100.0f), {0.0f, 0.0f});
    Object& o = scene_.root().addChild("dust");
    auto& ps = o.add<ParticleSystem>();
    ps.main().startSize = {0.05f, 0.45f};
    ps.main().startSpeed = FloatRange::constant(0.0f);
    ps.main().startColor = {1.0f, 0.62f, 0.15f, 0.55f};
    ps.main().maxParticles = 200;
    ps.shape().radius = 1.2f;
    ps.renderer().material = &spriteOf(detailedPicture(32, 32), 100.0f);
    ps.emit(150);
    const Region around{360 - 160, 640 - 160, 360 + 160, 640 + 160};

    renderer().setCopyCache(false);
    drawFrame();
    const std::vector<int> direct = grab(*display_, around);
    renderer().setCopyCache(true);
    drawFrame();
    drawFrame();
    const Difference d = compare(direct, grab(*display_, around));
    EXPECT_GT(renderer().copyCacheFigures().misses, 10u);
    // The baked alpha is kept to steps of 4 of 255: a speck is off by a few levels at most.
    EXPECT_LT(d.mean, 0.5);
    EXPECT_LE(d.largest, 8);
}

TEST_F(CopyCacheLimits, APictureUploadedAgainIsNotDrawnFromItsOldCopy)
{
    renderer().setCopyCache(true);
    auto texture = std::make_shared<Texture>(40, 40);
    texture->fill(kRed);
    texture->upload();
    SpriteRenderer& r = place(spriteOf(texture, 100.0f), {0.0f, 0.0f}, 30.0f);
    r.object().setLocalScale({2.0f, 2.0f, 1.0f});
    drawFrame();
    EXPECT_TRUE(near(drawnAt(360, 640), kRed));
    EXPECT_EQ(renderer().copyCacheFigures().misses, 1u);
    texture->fill(kGreen);
    texture->upload();
    drawFrame();
    EXPECT_TRUE(near(drawnAt(360, 640), kGreen));
    EXPECT_EQ(renderer().copyCacheFigures().misses, 2u);
}

} // namespace
} // namespace platform::test
