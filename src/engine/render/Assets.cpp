/*
 * Finds sheets by a linear search on their names and creates them on demand for writers. Readers
 * get nullptr for an absent sheet, while `sheetForWriting` adds an empty one.
 */
#include "engine/render/Assets.hpp"

namespace platform {

const SpriteSheet* Assets::sheet(std::string_view name) const
{
    for (const auto& s : sheets_) {
        if (s->name() == name) {
            return s.get();
        }
    }
    return nullptr;
}

const Sprite* Assets::sprite(std::string_view sheetName, std::string_view spriteName) const
{
    const SpriteSheet* s = sheet(sheetName);
    return s == nullptr ? nullptr : s->find(spriteName);
}

SpriteSheet& Assets::sheetForWriting(std::string_view name)
{
    for (const auto& s : sheets_) {
        if (s->name() == name) {
            return *s;
        }
    }
    // Each sheet has its own allocation, so references handed out earlier survive the vector's
    // growth.
    sheets_.push_back(std::make_unique<SpriteSheet>(std::string(name)));
    return *sheets_.back();
}

// Marks only the sprites present at the time of the call, so it belongs after loading.
void Assets::keepOnlyPaintedPicturesInMemory()
{
    for (const auto& sheet : sheets_) {
        if (sheet->name() == "roads") {
            continue;
        }
        for (const auto& sprite : sheet->sprites()) {
            sprite->texture().setDeviceOnly(true);
        }
    }
}

} // namespace platform
