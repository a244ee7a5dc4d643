/*
 * Ties a collider to the physics body that carries its fixtures. start() picks the body, either
 * the one of the object's rigidbody or a static one owned here, and attach() then sets body_.
 * Setters store their value before calling shapeChanged(), because the rebuild reads it back from
 * the collider.
 */
#include "engine/physics/Collider2D.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/PhysicsBody.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace platform {

Collider2D::Collider2D() = default;

Collider2D::~Collider2D()
{
    leaveBody();
}

void Collider2D::setTrigger(bool trigger)
{
    trigger_ = trigger;
    shapeChanged();
}

void Collider2D::setFriction(float friction)
{
    friction_ = friction;
    shapeChanged();
}

void Collider2D::setRestitution(float restitution)
{
    restitution_ = restitution;
    shapeChanged();
}

void Collider2D::setOffset(Vec2 offset)
{
    offset_ = offset;
    shapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const
{
    return body_ != nullptr ? body_->rigidbody() : nullptr;
}

void Collider2D::start()
{
    if (body_ != nullptr) {
        return;
    }
    if (Rigidbody2D* rigidbody = object().get<Rigidbody2D>()) {
        PhysicsBody& body = rigidbody->ensureBody();
        // A collider added after the body was made joins it now.
        if (body_ == nullptr) {
            body.attach(*this);
        }
        return;
    }
    ownBody_ = std::make_unique<PhysicsBody>(scene().physics(), object(), nullptr);
    ownBody_->attach(*this);
}

void Collider2D::shapeChanged()
{
    // Before a body is joined there is nothing to rebuild; attach() builds from the values current
    // by then.
    if (body_ != nullptr) {
        body_->rebuild(*this);
    }
}

void Collider2D::leaveBody()
{
    // The own body is tested first because body_ points at it too, and detaching alone would leave
    // an empty body in the world.
    if (ownBody_ != nullptr) {
        ownBody_.reset();
    } else if (body_ != nullptr) {
        body_->detach(*this);
    }
    body_ = nullptr;
}

} // namespace platform
