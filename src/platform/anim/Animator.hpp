#pragma once

#include "platform/core/Component.hpp"

namespace platform {

/// An animation state machine on a scene object (stub until clips land).
class Animator : public Component {
public:
    /// Advances the playing clips by `dt` seconds of scaled game time, firing their events.
    virtual void advance(float dt) { (void)dt; }
};

} // namespace platform
