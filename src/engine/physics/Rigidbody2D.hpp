#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <memory>

namespace platform {

class PhysicsBody;

/// How a body moves: pushed by forces and contacts, moved only by its velocity, or not at all.
enum class BodyType { Dynamic, Kinematic, Static };

/// A 2D physics body for its object. The colliders on the same object give it its shapes;
/// the body moves the object (world position and rotation, written back through the parent
/// after every step), and code that moves the object teleports the body at the next step.
///
/// The body is made when the component starts (or when a collider on the object starts first)
/// from the object's transform and the settings below; settings and velocities given before
/// that are handed to it then. It takes no part in the world while its object is inactive and
/// is destroyed with the component.
class Rigidbody2D final : public Component {
  public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType type);
    /// Mass in mass units (> 0), set directly whatever the collider sizes; 1 by default.
    float mass() const { return mass_; }
    void setMass(float mass);
    /// Linear drag c (1/s): each step the velocity is multiplied by 1 / (1 + dt·c), so a
    /// constant force F settles at the speed F / (mass·c). 0 by default.
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag);
    /// The same for the angular velocity. 0 by default.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    /// Share of the world's gravity that acts on the body; 0 by default.
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// With a fixed rotation neither contacts nor code turn the body.
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);

    /// Linear velocity of the centre of mass in world units/s.
    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    /// Angular velocity in degrees/s, counter-clockwise positive; setting it does nothing
    /// with a fixed rotation.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// Adds a force (mass units · units/s²) through the centre of mass for the next step only;
    /// forces added before one step add up and are cleared after it.
    void addForce(Vec2 force);

    /// World position of the body's origin (its object's origin). When code moves the object
    /// itself, the body follows at the next step; use `setPosition` to move both at once.
    Vec2 position() const;
    /// Moves the body and its object at once, keeping the velocities.
    void setPosition(Vec2 position);
    /// World rotation in degrees, counter-clockwise.
    float rotation() const;
    void setRotation(float degrees);

    void start() override;

  private:
    friend class PhysicsBody;
    friend class Collider2D;
    /// The body, made now if it does not exist yet.
    PhysicsBody& ensureBody();

    std::unique_ptr<PhysicsBody> body_;
    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.0f;
    float gravityScale_ = 0.0f;
    bool fixedRotation_ = false;
    // Velocities given before the body exists; the body holds them afterwards.
    Vec2 initialVelocity_;
    float initialAngularVelocity_ = 0.0f;
    // Forces for the next step, handed to the body just before it.
    Vec2 pendingForce_;
};

} // namespace platform
