/*
 * Gathers tracks and events into one AnimationClip through chained calls. The typed methods pair
 * their keys with the matching TrackProperty and pass a ClipTrack to track(), which adds it to the
 * clip and returns the builder; event() and loop() change the clip directly.
 */
#include "engine/anim/ClipBuilder.hpp"

namespace platform {

ClipBuilder::ClipBuilder(std::string name, float length) : clip_(std::move(name), length) {}

ClipBuilder& ClipBuilder::track(ClipTrack track)
{
    clip_.addTrack(std::move(track));
    return *this;
}

ClipBuilder& ClipBuilder::active(std::string path, Keys<bool> keys)
{
    // ClipTrack's variant takes any of its key types whatever the property, so the pairing of
    // Active with bool keys is kept here.
    return track({std::move(path), TrackProperty::Active, std::move(keys), nullptr});
}

ClipBuilder& ClipBuilder::position(std::string path, Keys<Vec3> keys)
{
    return track({std::move(path), TrackProperty::Position, std::move(keys), nullptr});
}

ClipBuilder& ClipBuilder::scale(std::string path, Keys<Vec3> keys)
{
    return track({std::move(path), TrackProperty::Scale, std::move(keys), nullptr});
}

ClipBuilder& ClipBuilder::uniformScale(std::string path, Keys<float> keys)
{
    Keys<Vec3> scales;
    scales.reserve(keys.size());
    // A key of 0.5 becomes {0.5, 0.5, 0.5} at the same time, so this ends up as an ordinary Scale
    // track.
    for (const auto& k : keys) {
        scales.push_back({k.time, {k.value, k.value, k.value}});
    }
    return scale(std::move(path), std::move(scales));
}

ClipBuilder& ClipBuilder::rotation(std::string path, Keys<float> keys)
{
    return track({std::move(path), TrackProperty::Rotation, std::move(keys), nullptr});
}

ClipBuilder& ClipBuilder::colour(std::string path, Keys<Color> keys)
{
    return track({std::move(path), TrackProperty::Colour, std::move(keys), nullptr});
}

ClipBuilder& ClipBuilder::alpha(std::string path, Keys<float> keys)
{
    return track({std::move(path), TrackProperty::Alpha, std::move(keys), nullptr});
}

ClipBuilder& ClipBuilder::sprite(std::string path, const SpriteSheet& sheet, Keys<std::string> keys)
{
    // Only the sheet's address is stored; the other kinds of track carry a null sheet.
    return track({std::move(path), TrackProperty::Sprite, std::move(keys), &sheet});
}

ClipBuilder& ClipBuilder::text(std::string path, Keys<std::string> keys)
{
    return track({std::move(path), TrackProperty::Text, std::move(keys), nullptr});
}

ClipBuilder& ClipBuilder::event(float time, std::string operation)
{
    clip_.addEvent({time, std::move(operation)});
    return *this;
}

ClipBuilder& ClipBuilder::loop()
{
    clip_.setLoops(true);
    return *this;
}

} // namespace platform
