#pragma once

#include "engine/core/Math.hpp"

#include <string>
#include <variant>
#include <vector>

namespace platform {

class Object;
class SpriteSheet;

/// One key of a property track: the value at `time` seconds from the clip's start.
template <class T> struct Keyframe {
    float time = 0.0f;
    T value{};
};

template <class T> using Keys = std::vector<Keyframe<T>>;

/// What a track drives on its target object. Numbers (position, scale, rotation, colour, alpha)
/// are interpolated linearly between keys; the rest step to each key's value at its time.
enum class TrackProperty {
    /// Switches the object on or off (bool).
    Active,
    /// Local position (Vec3; interface units under a canvas).
    Position,
    /// Local scale (Vec3).
    Scale,
    /// Local rotation in degrees (float).
    Rotation,
    /// Colour of every Image, Text and SpriteRenderer on the object (Color).
    Colour,
    /// Alpha alone of those colours, keeping their red, green and blue (float 0..1).
    Alpha,
    /// Sprite of every Image and SpriteRenderer on the object, by name in the track's sheet
    /// (std::string; a name the sheet lacks clears the picture).
    Sprite,
    /// String of the Text on the object (std::string).
    Text,
};

/// A property track: keys (sorted by time) for one property of one object below the animator.
struct ClipTrack {
    /// Path of names from the animator's object joined by '/'; "" for the object itself.
    std::string path;
    TrackProperty property = TrackProperty::Active;
    std::variant<Keys<bool>, Keys<float>, Keys<Vec3>, Keys<Color>, Keys<std::string>> keys;
    /// The sheet of a Sprite track; not owned (sheets outlive the scene).
    const SpriteSheet* sheet = nullptr;
};

/// A moment of a clip that calls a named operation (Component::callOperation) on every
/// component of the animator's object that exposes it.
struct ClipEvent {
    /// Seconds from the clip's start, 0..length.
    float time = 0.0f;
    std::string operation;
};

/// A named animation: a length in seconds, property tracks and events. Clips are values, built in
/// code by ClipBuilder and handed to an Animator.
class AnimationClip {
  public:
    /// `length` in seconds of scaled game time, >= 0 (> 0 when looping).
    AnimationClip(std::string name, float length);

    const std::string& name() const { return name_; }
    float length() const { return length_; }

    /// A looping clip starts over at its end (idle motions) and never completes.
    bool loops() const { return loops_; }
    void setLoops(bool on);

    /// Adds a track; its keys are sorted by time.
    void addTrack(ClipTrack track);
    const std::vector<ClipTrack>& tracks() const { return tracks_; }
    /// Adds an event; events are kept in time order (equal times in the order added).
    void addEvent(ClipEvent event);
    const std::vector<ClipEvent>& events() const { return events_; }

    /// Sets every track's property at `time` seconds on the objects below `root`; tracks whose
    /// object is missing are skipped.
    void apply(Object& root, float time) const;
    /// The paths of tracks whose object is not found below `root` (for the log).
    std::vector<std::string> missingTargets(const Object& root) const;

  private:
    std::string name_;
    float length_;
    bool loops_ = false;
    std::vector<ClipTrack> tracks_;
    std::vector<ClipEvent> events_;
};

} // namespace platform
