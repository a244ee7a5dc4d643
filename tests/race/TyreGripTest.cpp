#include "race/TyreGrip.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/store/MemoryStore.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::Vec2;

struct Grip : ::testing::Test {
    static constexpr float step = 0.02f;

    platform::MemoryStore store;
    platform::EngineContext context;
    std::unique_ptr<platform::Scene> scene;

    Grip()
    {
        context.store = &store;
        scene = std::make_unique<platform::Scene>(context);
        scene->time().fixedDeltaTime = step;
    }

    /// A free body heading `rotation` degrees from up, moving at `velocity`, with the grip.
    platform::Rigidbody2D& body(float rotation, Vec2 velocity, float linearDrag, float sidewaysDrag)
    {
        platform::Object& o = scene->root().addChild("banan");
        o.setRotation(rotation);
        auto& rb = o.add<platform::Rigidbody2D>();
        rb.setBodyType(platform::BodyType::Dynamic);
        rb.setLinearDrag(linearDrag);
        rb.setVelocity(velocity);
        o.add<platform::CircleCollider2D>().setRadius(0.13f);
        o.add<race::TyreGrip>().sidewaysDrag = sidewaysDrag;
        return rb;
    }

    /// Frames of exactly one physics step each.
    void steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            scene->runFrame(step);
        }
    }
};

TEST_F(Grip, OnlyTheSlipAcrossTheHeadingFadesByTheDragFactorEachStep)
{
    struct Case {
        float rotation;
        Vec2 velocity;
        float linearDrag;
        float sidewaysDrag;
        float along;  // speed along the heading after ten steps
        float across; // signed speed across it (towards the heading's right)
    };
    const float f = 1.0f / (1.0f + step * 4.0f);
    const float g = 1.0f / (1.0f + step * 1.0f);
    const Case cases[] = {
        // Heading up, sliding right: the slide fades, the ride up keeps its speed.
        {0.0f, {1.0f, 2.0f}, 0.0f, 4.0f, 2.0f, std::pow(f, 10.0f)},
        // Heading left (-x), sliding towards +y: the same, whichever way the rider points.
        {90.0f, {-2.0f, 1.0f}, 0.0f, 4.0f, 2.0f, std::pow(f, 10.0f)},
        // The body's own drag acts on top, on the whole velocity.
        {0.0f, {1.0f, 2.0f}, 1.0f, 4.0f, 2.0f * std::pow(g, 10.0f), std::pow(f * g, 10.0f)},
        // Without grip only the body's drag is left.
        {0.0f, {1.0f, 2.0f}, 1.0f, 0.0f, 2.0f * std::pow(g, 10.0f), std::pow(g, 10.0f)},
    };
    for (const Case& c : cases) {
        platform::Rigidbody2D& rb = body(c.rotation, c.velocity, c.linearDrag, c.sidewaysDrag);
        steps(10);
        const Vec2 up = rb.object().up();
        const Vec2 right{up.y, -up.x};
        const Vec2 v = rb.velocity();
        EXPECT_NEAR(v.x * up.x + v.y * up.y, c.along, 1e-4f) << c.rotation << " " << c.sidewaysDrag;
        EXPECT_NEAR(v.x * right.x + v.y * right.y, c.across, 1e-4f)
            << c.rotation << " " << c.sidewaysDrag;
        scene->destroy(rb.object());
        scene->runFrame(0.0f);
    }
}

TEST_F(Grip, AStiffGripStopsTheSlideInOneStepWithoutThrowingItBack)
{
    platform::Rigidbody2D& rb = body(0.0f, {3.0f, 0.0f}, 0.0f, 1.0e6f);
    steps(1);
    EXPECT_GE(rb.velocity().x, 0.0f);
    EXPECT_LT(rb.velocity().x, 1e-3f);
}

} // namespace
