/*
 * Stores timed keys and events for a clip and poses an object tree at a given time. addTrack
 * checks and sorts the keys once, which lets the samplers scan them in order and rely on at least
 * one being there. apply then finds each track's target below the root and hands it to applyTrack,
 * which samples the keys and sets the property. Posing keeps no playback state and does not fire
 * events, so the caller supplies the time and may jump to another.
 */
#include "engine/anim/AnimationClip.hpp"

#include "engine/core/Object.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {

/// The keys' value at `time`: the first key's before it, the last key's after it, linear in
/// between.
template <class T> T sampleLinear(const Keys<T>& keys, float time)
{
    // Keys of 10 at 1 s and 20 at 3 s give 17.5 at 2.5 s, as (2.5 - 1) / 2 is 0.75. Where two
    // later keys share a time, the value jumps there to the second one.
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Keyframe<T>& b = keys[i];
        if (time < b.time) {
            const Keyframe<T>& a = keys[i - 1];
            const float span = b.time - a.time;
            return lerp(a.value, b.value, span > 0.0f ? (time - a.time) / span : 1.0f);
        }
    }
    return keys.back().value;
}

/// The value of the last key at or before `time` (the first key's before it).
template <class T> const T& sampleStep(const Keys<T>& keys, float time)
{
    // A key takes effect exactly at its time: with keys at 0 and 2, time 1.9 gives the first and 2
    // the second. The returned reference points into keys.
    const Keyframe<T>* current = &keys.front();
    for (const Keyframe<T>& k : keys) {
        if (k.time > time) {
            break;
        }
        current = &k;
    }
    return current->value;
}

/// Calls `f` on every component of the object whose colour a clip drives.
template <class F> void forEachColoured(Object& object, F&& f)
{
    // f receives the component's present colour, so a caller can replace all of it or just one
    // channel.
    for (const auto& c : object.components()) {
        if (auto* image = dynamic_cast<Image*>(c.get())) {
            image->setColor(f(image->color()));
        } else if (auto* text = dynamic_cast<Text*>(c.get())) {
            text->setColor(f(text->color()));
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(c.get())) {
            sprite->setColor(f(sprite->color()));
        }
    }
}

void setSprite(Object& object, const Sprite* picture)
{
    for (const auto& c : object.components()) {
        if (auto* image = dynamic_cast<Image*>(c.get())) {
            image->setSprite(picture);
        } else if (auto* renderer = dynamic_cast<SpriteRenderer*>(c.get())) {
            renderer->setSprite(picture);
        }
    }
}

/// Which keys a property takes (the index into ClipTrack::keys).
std::size_t keyKind(TrackProperty property)
{
    // These numbers must follow the order of the alternatives in ClipTrack::keys. addTrack
    // compares them with the stored alternative, because std::get in applyTrack throws when the
    // key type does not fit the property.
    switch (property) {
    case TrackProperty::Active:
        return 0;
    case TrackProperty::Rotation:
    case TrackProperty::Alpha:
        return 1;
    case TrackProperty::Position:
    case TrackProperty::Scale:
        return 2;
    case TrackProperty::Colour:
        return 3;
    case TrackProperty::Sprite:
    case TrackProperty::Text:
        return 4;
    }
    return 0;
}

void applyTrack(const ClipTrack& track, Object& target, float time)
{
    switch (track.property) {
    case TrackProperty::Active:
        target.setActive(sampleStep(std::get<Keys<bool>>(track.keys), time));
        break;
    case TrackProperty::Position: {
        const Vec3 p = sampleLinear(std::get<Keys<Vec3>>(track.keys), time);
        // Unchanged values are left alone so the transform version (and physics) sees no move.
        if (target.localPosition() != p) {
            target.setLocalPosition(p);
        }
        break;
    }
    case TrackProperty::Scale: {
        const Vec3 s = sampleLinear(std::get<Keys<Vec3>>(track.keys), time);
        if (target.localScale() != s) {
            target.setLocalScale(s);
        }
        break;
    }
    case TrackProperty::Rotation: {
        const float r = sampleLinear(std::get<Keys<float>>(track.keys), time);
        if (target.localRotation() != r) {
            target.setLocalRotation(r);
        }
        break;
    }
    case TrackProperty::Colour: {
        const Color colour = sampleLinear(std::get<Keys<Color>>(track.keys), time);
        forEachColoured(target, [colour](Color) { return colour; });
        break;
    }
    case TrackProperty::Alpha: {
        const float a = sampleLinear(std::get<Keys<float>>(track.keys), time);
        // Only alpha is replaced, so red, green and blue stay as they are on each component. A
        // Colour track added after this one would overwrite the alpha again.
        forEachColoured(target, [a](Color c) {
            c.a = a;
            return c;
        });
        break;
    }
    case TrackProperty::Sprite: {
        const std::string& name = sampleStep(std::get<Keys<std::string>>(track.keys), time);
        // A track without a sheet sets a null picture instead of leaving the old one.
        setSprite(target, track.sheet != nullptr ? track.sheet->find(name) : nullptr);
        break;
    }
    case TrackProperty::Text:
        // A target without a Text component is skipped, and an unchanged string is not set again.
        if (auto* text = target.get<Text>()) {
            const std::string& s = sampleStep(std::get<Keys<std::string>>(track.keys), time);
            if (text->text() != s) {
                text->setText(s);
            }
        }
        break;
    }
}

} // namespace

AnimationClip::AnimationClip(std::string name, float length)
    : name_(std::move(name)), length_(length)
{
    assert(length >= 0.0f);
}

void AnimationClip::setLoops(bool on)
{
    // A looping clip of no length would start over forever within one step.
    assert(!on || length_ > 0.0f);
    loops_ = on;
}

void AnimationClip::addTrack(ClipTrack track)
{
    assert(track.keys.index() == keyKind(track.property));
    // The visit sorts whichever key type the track holds. The sort is stable, so keys with equal
    // times stay in the order given, and step sampling picks the last of them.
    std::visit(
        [](auto& keys) {
            assert(!keys.empty());
            std::stable_sort(keys.begin(), keys.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
        },
        track.keys);
    tracks_.push_back(std::move(track));
}

void AnimationClip::addEvent(ClipEvent event)
{
    assert(event.time >= 0.0f && event.time <= length_);
    // upper_bound finds the place after events of the same time: adding one at 1 s to events at 1
    // s and 2 s puts it between them, so ties keep the order of adding.
    const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                     [](float time, const ClipEvent& e) { return time < e.time; });
    events_.insert(at, std::move(event));
}

void AnimationClip::apply(Object& root, float time) const
{
    // Tracks run in the order they were added, so the later of two on one property wins. Paths are
    // looked up on each call, and a track whose target is not found is passed over silently;
    // missingTargets reports those.
    for (const ClipTrack& track : tracks_) {
        if (Object* target = root.find(track.path)) {
            applyTrack(track, *target, time);
        }
    }
}

std::vector<std::string> AnimationClip::missingTargets(const Object& root) const
{
    // A path appears once for each track that uses it, so it can be repeated; an empty result
    // means every track found its target.
    std::vector<std::string> missing;
    for (const ClipTrack& track : tracks_) {
        if (root.find(track.path) == nullptr) {
            missing.push_back(track.path);
        }
    }
    return missing;
}

} // namespace platform
