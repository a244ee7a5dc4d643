#pragma once

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/EdgeCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace platform::physicstest {

/// Writes down every contact start and trigger entry its object hears.
class EventJournal : public Component {
  public:
    std::vector<Contact> contacts;
    std::vector<Object*> triggers;
    void contactStart(const Contact& contact) override { contacts.push_back(contact); }
    void triggerEnter(Object& other) override { triggers.push_back(&other); }
};

/// Pushes its body with a constant force in every physics step, as a rider's engine does.
class Pusher : public Component {
  public:
    explicit Pusher(Vec2 force) : force_(force) {}
    void fixedStep() override { object().get<Rigidbody2D>()->addForce(force_); }

  private:
    Vec2 force_;
};

/// Sets its body's angular velocity in every physics step, as a rider's steering does.
class Spinner : public Component {
  public:
    explicit Spinner(float degreesPerSecond) : degreesPerSecond_(degreesPerSecond) {}
    void fixedStep() override
    {
        object().get<Rigidbody2D>()->setAngularVelocity(degreesPerSecond_);
    }

  private:
    float degreesPerSecond_;
};

/// A real scene stepped frame by frame, one physics step of `dt` per frame.
struct PhysicsScene : ::testing::Test {
    static constexpr float dt = 0.02f;
    EngineContext context;
    Scene scene{context};

    PhysicsWorld& physics() { return scene.physics(); }

    void run(float seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) {
            scene.runFrame(dt);
        }
    }

    /// A dynamic disc at `position`.
    Object& ball(const std::string& name, Vec2 position, float radius = 0.25f, float mass = 1.0f)
    {
        Object& o = scene.root().addChild(name);
        o.setPosition({position.x, position.y, 0.0f});
        o.add<Rigidbody2D>().setMass(mass);
        o.add<CircleCollider2D>().setRadius(radius);
        return o;
    }

    /// A static box with no rigidbody: a wall, or a trigger area when `trigger` is set.
    Object& box(const std::string& name, Vec2 position, Vec2 size, bool trigger = false)
    {
        Object& o = scene.root().addChild(name);
        o.setPosition({position.x, position.y, 0.0f});
        auto& collider = o.add<BoxCollider2D>();
        collider.setSize(size);
        collider.setTrigger(trigger);
        return o;
    }

    /// A static barrier along the points.
    Object& barrier(const std::string& name, std::vector<Vec2> points, bool loop)
    {
        Object& o = scene.root().addChild(name);
        o.add<EdgeCollider2D>().setPoints(std::move(points), loop);
        return o;
    }

    static Rigidbody2D& body(Object& o) { return *o.get<Rigidbody2D>(); }
};

} // namespace platform::physicstest
