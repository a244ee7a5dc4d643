#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <memory>

namespace platform {

class PhysicsBody;
class Rigidbody2D;

/// A collision shape of its object, or a trigger area when `isTrigger` is set. It joins the
/// `Rigidbody2D` on the same object when there is one; otherwise it gets a static body of its
/// own (barriers, route sensors), which follows the object when code moves it. A collider on a
/// child of a rider therefore does not join the rider's body: put a rider's shapes on the
/// rider's own object.
///
/// Shape sizes are in the object's local units and follow its world scale (`lossyScale`),
/// both when the shape is made and whenever the scale changes. Changing any property rebuilds
/// the shape, which ends its current contacts: a pair of bodies left touching nowhere else
/// reports a fresh entry at the next step. A shape too small to collide (under half a pixel) is
/// skipped with a log line.
class Collider2D : public Component {
  public:
    ~Collider2D() override;

    /// A trigger area reports entries (`triggerEnter`) and pushes nothing.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    /// Coulomb friction coefficient against other colliders; 0.4 by default.
    float friction() const { return friction_; }
    void setFriction(float friction);
    /// Bounciness 0..1; 0 by default.
    float restitution() const { return restitution_; }
    void setRestitution(float restitution);
    /// Shift of the whole shape in the object's local units.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);

    /// The body this collider belongs to, if that is a `Rigidbody2D` (not its own static body).
    Rigidbody2D* attachedRigidbody() const;

    void start() override;

  protected:
    Collider2D();
    /// Rebuilds the shape after a change of a property of a derived collider.
    void shapeChanged();
    /// A point of the shape in the object's local units, moved by the offset and scaled into
    /// body coordinates.
    Vec2 place(Vec2 local, Vec2 scale) const
    {
        return {(local.x + offset_.x) * scale.x, (local.y + offset_.y) * scale.y};
    }

  private:
    friend class PhysicsBody;
    /// Adds this collider's pieces to the body; `scale` is the object's world scale (x, y).
    virtual void buildShape(PhysicsBody& body, Vec2 scale) const = 0;
    /// Leaves whatever body it is on (its own is destroyed).
    void leaveBody();

    bool trigger_ = false;
    float friction_ = 0.4f;
    float restitution_ = 0.0f;
    Vec2 offset_;
    PhysicsBody* body_ = nullptr;
    std::unique_ptr<PhysicsBody> ownBody_;
};

} // namespace platform
