#pragma once

#include "engine/anim/AnimationClip.hpp"

namespace platform {

/// Builds a clip in code, one call per track or event:
///
///     ClipBuilder("fadeOut", 0.5f)
///         .alpha("topground", {{0.0f, 1.0f}, {0.5f, 0.0f}})
///         .event(0.5f, "animatorEndFadeOut")
///         .build()
///
/// Paths are relative to the animator's object ("" for itself); times are seconds from the
/// clip's start within 0..length.
class ClipBuilder {
  public:
    ClipBuilder(std::string name, float length);

    ClipBuilder& active(std::string path, Keys<bool> keys);
    ClipBuilder& position(std::string path, Keys<Vec3> keys);
    ClipBuilder& scale(std::string path, Keys<Vec3> keys);
    /// The same scale on all three axes.
    ClipBuilder& uniformScale(std::string path, Keys<float> keys);
    /// Degrees counter-clockwise.
    ClipBuilder& rotation(std::string path, Keys<float> keys);
    ClipBuilder& colour(std::string path, Keys<Color> keys);
    ClipBuilder& alpha(std::string path, Keys<float> keys);
    /// Sprite names looked up in `sheet`, which must outlive the clip's use.
    ClipBuilder& sprite(std::string path, const SpriteSheet& sheet, Keys<std::string> keys);
    ClipBuilder& text(std::string path, Keys<std::string> keys);
    /// Calls the named operation of the animator object's components at `time`.
    ClipBuilder& event(float time, std::string operation);
    /// Makes the clip start over at its end.
    ClipBuilder& loop();

    AnimationClip build() const { return clip_; }

  private:
    ClipBuilder& track(ClipTrack track);

    AnimationClip clip_;
};

} // namespace platform
