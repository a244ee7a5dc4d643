#include "race/TyreGrip.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace race {

void TyreGrip::start()
{
    body = object().get<platform::Rigidbody2D>();
}

void TyreGrip::fixedStep()
{
    if (body == nullptr || sidewaysDrag <= 0.0f) {
        return;
    }
    const float h = scene().time().fixedDeltaTime;
    const platform::Vec2 heading = object().up();
    const platform::Vec2 v = body->velocity();
    const platform::Vec2 across = v - heading * (v.x * heading.x + v.y * heading.y);
    // The force that takes away the share h·c / (1 + h·c) of the sideways velocity in this one
    // step: damped implicitly, so it never overshoots however stiff the grip.
    body->addForce(across * (-body->mass() * sidewaysDrag / (1.0f + h * sidewaysDrag)));
}

} // namespace race
