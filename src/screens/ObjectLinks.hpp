#pragma once

#include "engine/core/Object.hpp"
#include "race/AdvManager.hpp"
#include "scenery/TransitionBananasManager.hpp"

namespace screens {

/// The component of type T on a wired object, or nullptr when the object is not wired (a screen
/// of a later build step) or lacks one.
template <class T> T* componentOf(platform::Object* holder)
{
    return holder != nullptr ? holder->get<T>() : nullptr;
}

/// Switches a wired object on or off; an unwired one is left alone.
inline void setActive(platform::Object* holder, bool on)
{
    if (holder != nullptr) {
        holder->setActive(on);
    }
}

/// Whether a wired object is switched on itself.
inline bool isActive(const platform::Object* holder)
{
    return holder != nullptr && holder->activeSelf();
}

/// Plays the big-banana transition on a wired holder. Its cover is opaque from 0.3 to 0.66 s of
/// its 1.1 s, so a screen change made 0.3 to 0.66 s after this call happens out of sight.
inline void playBigBananaTransition(platform::Object* holder)
{
    if (auto* transition = componentOf<scenery::TransitionBananasManager>(holder)) {
        transition->animatorStartBigBananaTransistor();
    }
}

/// Plays the big-banana transition once no video is up: at once, or right after the video's
/// result, so the house ad never sits under the transition's cover.
inline void playBigBananaTransitionAfterVideo(platform::Object* holder, race::AdvManager* ads)
{
    if (ads == nullptr) {
        playBigBananaTransition(holder);
        return;
    }
    ads->afterVideo([holder] { playBigBananaTransition(holder); });
}

} // namespace screens
