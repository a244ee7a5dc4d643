#pragma once

#include "engine/core/Math.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class Collider2D;
class Object;

/// One Box2D body and the link to its scene object: the colliders whose pieces it carries,
/// the object state it last saw, and the per-step sync both ways. Engine-internal: owned by
/// a `Rigidbody2D` or by a collider without one (a static body of its own), and registered
/// with the world for the life of the body.
class PhysicsBody {
  public:
    /// A body at the object's current world transform; `rigidbody` gives its settings, or is
    /// null for a collider's own static body.
    PhysicsBody(PhysicsWorld& world, Object& object, Rigidbody2D* rigidbody);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    b2Body& body() const { return *body_; }
    Rigidbody2D* rigidbody() const { return rigidbody_; }

    static b2BodyType typeOf(BodyType type);

    /// Puts the collider's pieces on this body, taking them off any body it was on before.
    void attach(Collider2D& collider);
    /// Takes the collider's pieces off this body.
    void detach(Collider2D& collider);
    /// Remakes the collider's pieces after a change of its properties.
    void rebuild(Collider2D& collider);

    /// Pieces that colliders add from `buildShape`, in body coordinates already scaled.
    void addBox(const Collider2D& collider, Vec2 centre, Vec2 halfSize);
    void addCircle(const Collider2D& collider, Vec2 centre, float radius);
    void addPolygon(const Collider2D& collider, std::span<const Vec2> outline);
    void addChain(const Collider2D& collider, std::span<const Vec2> points, bool loop);

    /// Gives the body the rigidbody's mass, keeping the centre and spread the shapes give.
    void applyMass();
    /// New collision filters for every piece, after a layer or matrix change.
    void refilter();
    /// Moves the body to its object and rebuilds the shapes if the object's scale changed.
    void followObject();

    /// Before a world step: activity, teleport, layer, pending force.
    void beforeStep();
    /// After a world step: the new transform goes back to the object.
    void afterStep();

  private:
    void addFixture(const Collider2D& collider, const b2Shape& shape);
    void removeFixtures(const Collider2D& collider);
    void skipShape() const;
    b2Filter filter() const;

    PhysicsWorld::Impl& world_;
    Object& object_;
    Rigidbody2D* rigidbody_;
    b2Body* body_;
    std::vector<Collider2D*> colliders_;
    std::size_t index_;
    std::uint32_t seenVersion_;
    int seenLayer_;
    Vec2 seenScale_;
    b2Vec2 writtenPosition_;
    float writtenAngle_;
};

} // namespace platform
