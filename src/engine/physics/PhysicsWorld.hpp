#pragma once

#include "engine/core/Math.hpp"

#include <memory>

namespace platform {

class Scene;
class PhysicsBody;

/// The scene's 2D physics world: bodies made by `Rigidbody2D` and the colliders, the layer
/// collision matrix, the fixed step and the contact and trigger events.
///
/// Each fixed step, on the main thread (see Scene::runFrame):
/// 1. `step(dt)`: bodies follow their objects' activity, transforms changed by code since the
///    last step (a teleport), scale changes (shapes are rebuilt) and layer changes (collisions
///    refiltered); the continuous forces added since the last step are applied; the world
///    advances by `dt`; moved bodies write their position and rotation back to their objects.
///    Contact and trigger entries found during the step are queued, never delivered inside it.
/// 2. `dispatchEvents()`: the queued entries go to every started, enabled component of both
///    objects, in the order the step found them. Callbacks may change bodies freely.
///
/// A contact start or trigger entry is reported once per pair of bodies (a collider counts with
/// the body it is attached to): when the first of their shapes start touching, however many
/// shapes and pieces touch (a rider's two discs, a barrier's segments), and again only after
/// every one of them has parted. Contacts and trigger entries are counted apart.
class PhysicsWorld {
  public:
    /// The world of the given scene; the scene owns it and destroys its objects first.
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances every body by `dt` seconds and queues the contact and trigger events.
    void step(float dt);
    /// Delivers the events queued by the last step to the components of the objects involved.
    void dispatchEvents();

    /// Whether objects on layers `a` and `b` (0..15) collide and meet each other's trigger
    /// areas. All pairs collide until told otherwise; changes apply to existing shapes at once.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    /// World acceleration in units/s², scaled per body by `Rigidbody2D::gravityScale`; zero for
    /// a top-down race.
    void setGravity(Vec2 gravity);
    Vec2 gravity() const;

  private:
    friend class PhysicsBody;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
