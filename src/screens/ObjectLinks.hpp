#pragma once

#include "platform/core/Object.hpp"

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

} // namespace screens
