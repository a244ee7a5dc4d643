/*
 * Runs the Box2D world in two phases. `step` lets every registered body take in its object's
 * state, advances the simulation, then lets the bodies write the result back; `dispatchEvents` is
 * a separate call for afterwards and hands out what the contact listener queued. Layer rules live
 * in sixteen masks shared by all bodies, so a change to one makes every body refilter.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include "engine/physics/PhysicsBody.hpp"
#include "engine/physics/PhysicsWorldImpl.hpp"

#include <cassert>

namespace platform {

namespace {

// Box2D's recommended solver effort; enough for riders bumping into each other and barriers.
constexpr int32 velocityIterations = 8;
constexpr int32 positionIterations = 3;

} // namespace

PhysicsWorld::Impl::Impl() : world(b2Vec2(0.0f, 0.0f))
{
    masks.fill(0xFFFF);
    world.SetContactListener(&contacts);
    bodies.reserve(128);
}

PhysicsWorld::PhysicsWorld(Scene&) : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt)
{
    for (PhysicsBody* body : impl_->bodies) {
        body->beforeStep();
    }
    impl_->world.Step(dt, velocityIterations, positionIterations);
    for (PhysicsBody* body : impl_->bodies) {
        body->afterStep();
    }
}

void PhysicsWorld::dispatchEvents()
{
    impl_->contacts.deliver();
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide)
{
    assert(a >= 0 && a < 16 && b >= 0 && b < 16);
    const auto bitA = static_cast<std::uint16_t>(1u << static_cast<unsigned>(a));
    const auto bitB = static_cast<std::uint16_t>(1u << static_cast<unsigned>(b));
    auto& maskA = impl_->masks[static_cast<std::size_t>(a)];
    auto& maskB = impl_->masks[static_cast<std::size_t>(b)];
    // The rule is stored on both layers to keep the matrix symmetric: switching off 2 and 5 turns
    // mask 2 from 0xFFFF into 0xFFDF and mask 5 into 0xFFFB.
    maskA = static_cast<std::uint16_t>(collide ? maskA | bitB : maskA & ~bitB);
    maskB = static_cast<std::uint16_t>(collide ? maskB | bitA : maskB & ~bitA);
    for (PhysicsBody* body : impl_->bodies) {
        body->refilter();
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const
{
    assert(a >= 0 && a < 16 && b >= 0 && b < 16);
    // The shift binds tighter than `&`, so this reads bit b of a's mask.
    return (impl_->masks[static_cast<std::size_t>(a)] >> b & 1u) != 0;
}

void PhysicsWorld::setGravity(Vec2 gravity)
{
    impl_->world.SetGravity({gravity.x, gravity.y});
}

Vec2 PhysicsWorld::gravity() const
{
    const b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

} // namespace platform
