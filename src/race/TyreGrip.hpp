#pragma once

#include "engine/core/Component.hpp"

namespace platform {
class Rigidbody2D;
}

namespace race {

/// The sideways grip of a rider's tyres. The body's own drag slows it the same way in every
/// direction, so on its own a banana keeps sliding along its old line for about a second after
/// it turns and drifts wide into the barrier at every bend. The grip damps only the part of the
/// body's velocity across its heading, in every physics step, whether or not the rider is racing:
/// the rider slides a little as it swings from side to side, yet goes where it points, and the
/// push along its heading (and so its top speed) is left as it is.
///
/// Sits on the rider object next to its Rigidbody2D; without a body it does nothing.
class TyreGrip : public platform::Component {
  public:
    /// Sideways drag c in 1/s: each physics step of h seconds the sideways velocity is
    /// multiplied by 1 / (1 + h·c), as the body's drag does with the whole velocity.
    float sidewaysDrag = 0.0f;

    void start() override;
    void fixedStep() override;

  private:
    platform::Rigidbody2D* body = nullptr;
};

} // namespace race
