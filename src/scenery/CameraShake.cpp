#include "scenery/CameraShake.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace scenery {

namespace {

/// The interface's width over its height: the track picture's half width is its half height
/// times this.
constexpr float screenAspect = 720.0f / 1280.0f;
/// The kick along the hit and the wobble across it, in shakes a second: apart, so the two never
/// beat into a plain line.
constexpr float kickHz = 12.0f;
constexpr float wobbleHz = 7.5f;
constexpr float wobbleShare = 0.5f;

} // namespace

void CameraShake::start()
{
    camera_ = object().get<platform::Camera>();
    home_ = object().localPosition();
    homeHalfHeight_ = camera_ != nullptr ? camera_->halfHeight() : 0.0f;
}

bool CameraShake::hardCrash(float relativeSpeed, platform::Vec2 normal)
{
    if (relativeSpeed < hardCrashSpeed) {
        return false;
    }
    char line[48];
    std::snprintf(line, sizeof line, "hard crash: %.2f", static_cast<double>(relativeSpeed));
    platform::Log::line(line);
    if (shakeOn && !shakeOn()) {
        return false;
    }
    const float length = normal.length();
    // The camera is thrown away from what the rider hit, as the rider is.
    direction_ = length > 1e-4f ? normal * (-1.0f / length) : platform::Vec2{1.0f, 0.0f};
    const float strength = std::clamp((relativeSpeed - hardCrashSpeed) / 2.0f, 0.0f, 1.0f);
    throw_ = std::max(throw_ * left_ / shakeSeconds,
                      smallestThrow + (largestThrow - smallestThrow) * strength);
    left_ = shakeSeconds;
    place(0.0f);
    return true;
}

void CameraShake::frame()
{
    if (left_ <= 0.0f) {
        return;
    }
    left_ = std::max(0.0f, left_ - scene().time().deltaTime);
    if (left_ <= 0.0f) {
        object().setLocalPosition(home_);
        if (camera_ != nullptr) {
            camera_->setHalfHeight(homeHalfHeight_);
        }
        throw_ = 0.0f;
        return;
    }
    place(shakeSeconds - left_);
}

void CameraShake::place(float elapsed)
{
    constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
    // Falls away smoothly to nothing at the end of the shake.
    const float fade = left_ / shakeSeconds;
    const float reach = throw_ * fade * std::sqrt(fade);
    const platform::Vec2 across{-direction_.y, direction_.x};
    const platform::Vec2 offset =
        direction_ * (reach * std::cos(twoPi * kickHz * elapsed)) +
        across * (reach * wobbleShare * std::sin(twoPi * wobbleHz * elapsed));
    object().setLocalPosition({home_.x + offset.x, home_.y + offset.y, home_.z});
    if (camera_ != nullptr && homeHalfHeight_ > 0.0f) {
        // The offset is never longer than reach x sqrt(1 + share^2); narrowing the view by that
        // much keeps the picture's edge out of sight.
        const float most = reach * std::sqrt(1.0f + wobbleShare * wobbleShare);
        camera_->setHalfHeight(homeHalfHeight_ * (1.0f - most / (homeHalfHeight_ * screenAspect)));
    }
}

} // namespace scenery
