#pragma once

#include "engine/render/SpriteSheet.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Every loaded picture of the game, by sheet. Loaded once at start-up (see
/// `platform::loadAssets` in devices/sdl/AssetLoader.hpp) and owned by the application; it
/// outlives scene reloads, so sprite pointers held by scene objects stay valid, and painted
/// textures (the roads) keep their paint for the whole run.
///
/// Sheets: one per folder of assets/sprites/ (sprites named after their file stems), and
/// "roads" with one sprite per track road picture ("track0_road", "track1_road" ...).
class Assets {
  public:
    Assets() = default;
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    /// The sheet of that name, or nullptr.
    const SpriteSheet* sheet(std::string_view name) const;
    /// The sprite `spriteName` of sheet `sheetName`, or nullptr when either is absent.
    const Sprite* sprite(std::string_view sheetName, std::string_view spriteName) const;
    /// The sheet of that name, made empty when absent (loaders and tests).
    SpriteSheet& sheetForWriting(std::string_view name);
    /// Every sheet, in the order made.
    const std::vector<std::unique_ptr<SpriteSheet>>& sheets() const { return sheets_; }

    /// Marks every picture but the roads device-only (see Texture::setDeviceOnly), so that its
    /// CPU copy is freed once the one display has it. For an owner with a single display for
    /// the whole run (the game); pictures shared by several displays keep their copies.
    void keepOnlyPaintedPicturesInMemory();

  private:
    std::vector<std::unique_ptr<SpriteSheet>> sheets_;
};

} // namespace platform
