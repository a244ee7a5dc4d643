#pragma once

#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteSheet.hpp"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace scenerytest {

/// A sheet of tiny blank sprites with the given names, for components that look pictures up
/// by name; the sprites share one 4 x 4 texture.
inline std::unique_ptr<platform::SpriteSheet>
sheetOf(std::string name, std::initializer_list<std::string_view> sprites)
{
    auto sheet = std::make_unique<platform::SpriteSheet>(std::move(name));
    auto texture = std::make_shared<platform::Texture>(4, 4);
    for (std::string_view s : sprites) {
        sheet->add(std::make_unique<platform::Sprite>(std::string(s), texture,
                                                      platform::PixelRect{0, 0, 4, 4}, 200.0f));
    }
    return sheet;
}

} // namespace scenerytest
