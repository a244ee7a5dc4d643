#pragma once

#include "scene/ScreenBuilder.hpp"

namespace platform {
class SpriteSheet;
}

namespace scenery {
class AudioClipsManager;
}

/// The builders of the single screens, called by `buildScreens` in this order; each makes its
/// screen's root under the scene's root, sets the references that stay inside the screen and
/// fills its part of `ScreenRefs`. `buildScreens` wires the references between screens.
namespace scene::screenparts {

/// What every screen builder draws on.
struct ScreenContext {
    platform::Scene& scene;
    /// The interface pictures ("ui"); not owned.
    const platform::SpriteSheet* ui;
    /// Clicks of the buttons; may be null (silent buttons).
    scenery::AudioClipsManager* sounds;
    ScreenRefs& refs;
};

void buildMainMenu(const ScreenContext& context);
void buildCredits(const ScreenContext& context);
void buildLevelScreen(const ScreenContext& context);
void buildEndRace(const ScreenContext& context);
void buildPause(const ScreenContext& context);
void buildTutorial(const ScreenContext& context);
void buildTrophyMap(const ScreenContext& context);
void buildAward(const ScreenContext& context);
void buildOptions(const ScreenContext& context);
void buildDebugCanvas(const ScreenContext& context);
/// The rewarded videos' manager ("Advertisement") and the house-ad card ("AdInterface").
void buildAdInterface(const ScreenContext& context);
/// The leaderboards: the level screen's button and its animations, the board display, the
/// second path on the debug panel. After the level screen and the debug panel.
void buildLeaderboards(const ScreenContext& context);
/// The save file's notice, above every screen.
void buildStoreNotice(const ScreenContext& context);

} // namespace scene::screenparts
