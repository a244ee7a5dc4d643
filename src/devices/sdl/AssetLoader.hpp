#pragma once

#include "engine/render/Assets.hpp"

#include <filesystem>
#include <memory>

namespace platform {

/// Loads every picture of the game from the asset folder (no window needed):
/// - each SVG or PNG under `assetDir`/sprites/<sheet>/ becomes sprite <file stem> of sheet
///   <sheet>; SVGs are rasterised at twice their own width/height (100 art px = 1 world unit,
///   200 texture pixels a unit) and each sheet's pictures are packed into shared textures;
/// - each `assetDir`/tracks/track<N>_road.svg becomes sprite "track<N>_road" of sheet "roads":
///   a 720 x 1280 texture at 100 pixels a unit whose pixels the riders paint.
/// A file that fails to load is logged with its path and replaced by a visible placeholder of
/// the same size (a magenta and black checker), so the game goes on.
///
/// Rasterised SVGs are kept in the raster cache (`RasterCache::defaultDir()`, or `cacheDir`;
/// an empty one keeps none), so a later launch reads them instead of rasterising again.
std::unique_ptr<Assets> loadAssets(const std::filesystem::path& assetDir);
///
/// `artScale` is the texture pixels per art pixel of the SVGs (2 by default, for crisp pictures
/// on any screen); `artScaleFor` picks it for the display the pictures will be shown on.
std::unique_ptr<Assets> loadAssets(const std::filesystem::path& assetDir,
                                   const std::filesystem::path& cacheDir, float artScale = 2.0f);

/// The art scale for a display showing `drawScale` device pixels per interface unit: 1 where
/// the screen is no larger than the 720 x 1280 interface (headless runs, most windows), else 2.
float artScaleFor(float drawScale);

/// Rasterises the art of `assets` again at `artScale` (through the raster cache) and gives
/// every sprite its new picture in place (`Sprite::takePictureOf`), so the scene's sprite
/// pointers and sizes stay while the window shows sharper or lighter pictures. The roads keep
/// theirs (and their paint): their scale does not follow the screen.
void rasteriseAgain(Assets& assets, const std::filesystem::path& assetDir,
                    const std::filesystem::path& cacheDir, float artScale);

} // namespace platform
