/*
 * Owns sprites in a list and finds them by name through a map of plain pointers that `add` keeps
 * in step.
 */
#include "engine/render/SpriteSheet.hpp"

#include <algorithm>

namespace platform {

const Sprite* SpriteSheet::find(std::string_view spriteName) const
{
    const auto it = byName_.find(spriteName);
    return it == byName_.end() ? nullptr : it->second;
}

const Sprite& SpriteSheet::add(std::unique_ptr<Sprite> sprite)
{
    const Sprite& ref = *sprite;
    // Runs before the push, or the new sprite would match its own name and be erased.
    std::erase_if(sprites_, [&ref](const auto& s) { return s->name() == ref.name(); });
    byName_[ref.name()] = &ref;
    sprites_.push_back(std::move(sprite));
    return ref;
}

} // namespace platform
