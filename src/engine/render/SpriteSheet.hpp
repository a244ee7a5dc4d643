#pragma once

#include "engine/render/Sprite.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

/// A named set of sprites ("riders", "ui", "shop" ...), one folder of art. The sheet owns its
/// sprites; pointers to them stay valid as long as the sheet (the whole run for loaded art).
class SpriteSheet {
  public:
    explicit SpriteSheet(std::string name) : name_(std::move(name)) {}
    SpriteSheet(const SpriteSheet&) = delete;
    SpriteSheet& operator=(const SpriteSheet&) = delete;

    const std::string& name() const { return name_; }
    /// The sprite of that name, or nullptr when the sheet has none.
    const Sprite* find(std::string_view spriteName) const;
    /// Adds a sprite (replacing one of the same name, whose pointer then dangles: loaders only).
    const Sprite& add(std::unique_ptr<Sprite> sprite);
    /// Every sprite, in the order added.
    const std::vector<std::unique_ptr<Sprite>>& sprites() const { return sprites_; }

  private:
    std::string name_;
    /// Lets a lookup by string_view find a std::string key without making one.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const
        {
            return std::hash<std::string_view>{}(name);
        }
    };

    std::vector<std::unique_ptr<Sprite>> sprites_;
    std::unordered_map<std::string, const Sprite*, NameHash, std::equal_to<>> byName_;
};

} // namespace platform
