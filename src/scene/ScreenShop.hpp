#pragma once

#include "engine/core/Math.hpp"
#include "scene/ScreenParts.hpp"

namespace platform {
class Object;
}

namespace screens {
class LvlNrInterfaceManager;
}

/// The level screen's shop and track picker, built into the level screen by its builder.
namespace scene::screenparts {

/// The shop's full-screen background, under `root` (made right after the level background, so
/// it lies under everything else); starts off.
platform::Object& buildShopBackground(const ScreenContext& context, platform::Object& root);
/// "ShopInterface" under `root` with its `playerdata::ShopManager`, which makes the three
/// shelves when the shop first opens; starts off. The level content it switches is wired by
/// `wireShop`.
platform::Object& buildShop(const ScreenContext& context, platform::Object& root,
                            screens::LvlNrInterfaceManager& level);
/// Where the locked-track hint sits on the track picker: just above the picture, pointing down
/// at it, so the picture of the locked track stays in full view.
inline constexpr platform::Vec3 trackHintHome{0.0f, 146.0f, 0.0f};

/// The track picker "trackBtn" under `parent` at `position`, with its number, locker and the
/// locked-track hint "tapMoreStuffTrackImg".
platform::Object& buildTrackPicker(const ScreenContext& context, platform::Object& parent,
                                   platform::Vec3 position, screens::LvlNrInterfaceManager& level);

/// The objects the shop swaps out for its own content.
struct LevelContent {
    platform::Object* background = nullptr;
    platform::Object* bumniBtn = nullptr;
    platform::Object* upgrades = nullptr;
    platform::Object* nrLvl = nullptr;
    platform::Object* playBtn = nullptr;
    platform::Object* tapForLvlInfo = nullptr;
    platform::Object* tapBumniForMoreStuff = nullptr;
    platform::Object* trackBtn = nullptr;
    platform::Object* statisticsBtn = nullptr;
};
void wireShop(platform::Object& shop, platform::Object& shopBackground,
              const LevelContent& content);

} // namespace scene::screenparts
