/*
 * Keeps a rigidbody's settings and mirrors them into a Box2D body that may not exist yet. Settings
 * are stored and also passed on once `body_` is set; until then velocities live in the initial
 * fields, and position and rotation are read from the object. `ensureBody` makes the body at most
 * once and gathers the object's colliders onto it. Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsBody.hpp"

#include <cassert>

namespace platform {

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::start()
{
    ensureBody();
}

PhysicsBody& Rigidbody2D::ensureBody()
{
    if (body_ == nullptr) {
        body_ = std::make_unique<PhysicsBody>(scene().physics(), object(), this);
        // Colliders that started before this body had static bodies of their own.
        for (const auto& component : object().components()) {
            if (auto* collider = dynamic_cast<Collider2D*>(component.get())) {
                body_->attach(*collider);
            }
        }
    }
    return *body_;
}

void Rigidbody2D::setBodyType(BodyType type)
{
    type_ = type;
    if (body_ != nullptr) {
        body_->body().SetType(PhysicsBody::typeOf(type));
        // Box2D recomputes the mass from the shapes when the type changes, so the chosen mass has
        // to be put back.
        body_->applyMass();
    }
}

void Rigidbody2D::setMass(float mass)
{
    assert(mass > 0.0f);
    mass_ = mass;
    if (body_ != nullptr) {
        body_->applyMass();
    }
}

void Rigidbody2D::setLinearDrag(float drag)
{
    linearDrag_ = drag;
    if (body_ != nullptr) {
        body_->body().SetLinearDamping(drag);
    }
}

void Rigidbody2D::setAngularDrag(float drag)
{
    angularDrag_ = drag;
    if (body_ != nullptr) {
        body_->body().SetAngularDamping(drag);
    }
}

void Rigidbody2D::setGravityScale(float scale)
{
    gravityScale_ = scale;
    if (body_ != nullptr) {
        body_->body().SetGravityScale(scale);
    }
}

void Rigidbody2D::setFixedRotation(bool fixed)
{
    fixedRotation_ = fixed;
    if (fixed) {
        // Box2D zeroes the spin when it fixes a body's rotation; this does the same for a spin
        // stored before the body exists.
        initialAngularVelocity_ = 0.0f;
    }
    if (body_ != nullptr) {
        body_->body().SetFixedRotation(fixed);
        body_->applyMass();
    }
}

Vec2 Rigidbody2D::velocity() const
{
    if (body_ == nullptr) {
        return initialVelocity_;
    }
    const b2Vec2 v = body_->body().GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 velocity)
{
    if (body_ == nullptr) {
        initialVelocity_ = velocity;
        return;
    }
    body_->body().SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const
{
    if (body_ == nullptr) {
        return initialAngularVelocity_;
    }
    return body_->body().GetAngularVelocity() * radToDeg;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond)
{
    if (fixedRotation_) {
        return;
    }
    if (body_ == nullptr) {
        initialAngularVelocity_ = degreesPerSecond;
        return;
    }
    body_->body().SetAngularVelocity(degreesPerSecond * degToRad);
}

void Rigidbody2D::addForce(Vec2 force)
{
    // Needs no body: forces added before it is made wait here as well.
    pendingForce_ += force;
}

Vec2 Rigidbody2D::position() const
{
    if (body_ == nullptr) {
        return object().position().xy();
    }
    const b2Vec2 p = body_->body().GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::setPosition(Vec2 position)
{
    // The object moves first because `followObject` takes the body to wherever the object is; z is
    // kept, as physics knows only x and y.
    object().setPosition({position.x, position.y, object().position().z});
    if (body_ != nullptr) {
        body_->followObject();
    }
}

float Rigidbody2D::rotation() const
{
    if (body_ == nullptr) {
        return object().rotation();
    }
    return body_->body().GetAngle() * radToDeg;
}

void Rigidbody2D::setRotation(float degrees)
{
    object().setRotation(degrees);
    if (body_ != nullptr) {
        body_->followObject();
    }
}

} // namespace platform
