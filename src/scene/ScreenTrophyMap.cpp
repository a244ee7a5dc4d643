/*
 * Builds the trophy map: a backdrop, cup buttons along a trail, a top bar with the way back, and
 * the clips that bring these in, take them out and let the cups sway. Object names tie the tree to
 * the clips, since cupName gives both a button's name and its path in the animation, so the two
 * must change together. The cups and the top bar are built in the pose in which the show clip
 * starts. The root is switched off at the end, and other screens reach the map through
 * context.refs.
 */
#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipBuilder.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Assets.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "engine/ui/Image.hpp"
#include "scene/ScreenKit.hpp"
#include "scene/ScreenParts.hpp"
#include "screens/TrophyMapInterfaceManager.hpp"

#include <array>
#include <cstdio>
#include <string>

namespace scene::screenparts {

namespace {

using namespace screenkit;
using platform::Vec3;

/// The cups' places on every track's map, the first at the bottom of the trail.
constexpr std::array<Vec3, screens::TrophyMapInterfaceManager::trophyCount> cupPlaces{{
    {0.0f, -490.0f, 0.0f},
    {-190.0f, -380.0f, 0.0f},
    {40.0f, -290.0f, 0.0f},
    {230.0f, -180.0f, 0.0f},
    {0.0f, -80.0f, 0.0f},
    {-210.0f, 30.0f, 0.0f},
    {-10.0f, 140.0f, 0.0f},
    {210.0f, 240.0f, 0.0f},
    {60.0f, 350.0f, 0.0f},
    // The last one a little in from the corner, clear of the back button.
    {-128.0f, 430.0f, 0.0f},
}};

// Counts from 1 with two digits: i = 0 gives "trophy01" and i = 9 gives "trophy10".
std::string cupName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "trophy%02d", i + 1);
    return name;
}

// Clips address their targets by path from the animator's object: "topBar" is a direct child,
// while a cup lies under "trophyButtons/". The three clips are built side by side because each cup
// adds one track to each of them. Two conditions start show and hide, and the sway is the idle
// loop.
void addClips(platform::Animator& animator)
{
    platform::ClipBuilder show("trophyMapShow", 0.7f);
    show.scale("trophyMapBckr", backdropSettle(0.45f))
        .position("topBar", tween(0.05f, 0.4f, topBarAway, topBarHome, Ease::OutBack));
    platform::ClipBuilder hide("trophyMapHide", 0.4f);
    // Runs the bar's way in backwards, so it ends at the place from which the next show picks it
    // up.
    hide.position("topBar", tween(0.0f, 0.3f, topBarHome, topBarAway, Ease::InBack));
    platform::ClipBuilder idle("trophyMapCupsIdle", 2.0f);
    // The cups pop up one after another along the trail, and back down the same way.
    for (int i = 0; i < screens::TrophyMapInterfaceManager::trophyCount; ++i) {
        const std::string cup = "trophyButtons/" + cupName(i);
        const float f = static_cast<float>(i);
        // The key at time 0 holds a cup at scale 0 until its turn. The cup at i = 5 waits until
        // 0.1 + 0.2 = 0.3 s and is full size at 0.35 + 0.2 = 0.55 s.
        show.scale(cup, then(platform::Keys<Vec3>{{0.0f, uniform(0.0f)}},
                             tween(0.1f + 0.04f * f, 0.35f + 0.04f * f, uniform(0.0f),
                                   uniform(1.0f), Ease::OutBack)));
        // The cups leave 0.02 s apart and take 0.18 s each: the one at i = 9 shrinks from 0.18 s
        // to 0.36 s, inside the clip's 0.4 s. Wider spacing has to stay within that length, or the
        // end is reported while a cup is still shrinking.
        hide.scale(cup,
                   tween(0.02f * f, 0.18f + 0.02f * f, uniform(1.0f), uniform(0.0f), Ease::InBack));
        // Neighbours lean in opposite directions: even cups go from -4 to 4 and back, odd ones
        // from 4 to -4 and back. Each track ends at the angle it started from, so the loop has no
        // jump.
        const float sway = i % 2 == 0 ? 4.0f : -4.0f;
        idle.rotation(cup, then(tween(0.0f, 1.0f, -sway, sway, Ease::InOutSine),
                                tween(1.0f, 2.0f, sway, -sway, Ease::InOutSine)));
    }
    // The event times repeat the lengths given to the builders, 0.7 and 0.4, so a new length has
    // to be entered in both places.
    animator.addClip(show.event(0.7f, "animatorShowEnd").build());
    animator.addClip(hide.event(0.4f, "animatorHideEnd").build());
    animator.addClip(idle.loop().build());
    animator.when("showFL", "trophyMapShow");
    animator.when("hideFL", "trophyMapHide");
    animator.idleLoop("trophyMapCupsIdle");
}

} // namespace

void buildTrophyMap(const ScreenContext& context)
{
    platform::Object& root = context.scene.root().addChild("TrophyMapInterface");
    root.add<platform::Canvas>().setSortingOrder(menuScreensSortingOrder);
    auto& animator = root.add<platform::Animator>();
    auto& map = root.add<screens::TrophyMapInterfaceManager>();
    map.animator = &animator;
    const platform::SpriteSheet* trophy = context.scene.assets().sheet("trophy");
    map.trophyMapAtlas = trophy;
    // The order matters: indices 0 to 2 stand for the pictures 01 to 03.
    for (const char* name : {"trophyMapBckr01", "trophyMapBckr02", "trophyMapBckr03"}) {
        map.trophyMapBckr.push_back(trophy->find(name));
    }

    map.trophyMapBckrObj =
        &addImage(root, "trophyMapBckr", trophy->find("trophyMapBckr01"), {}, backdropZoom)
             .object();

    platform::Object& cups = addGroup(root, "trophyButtons");
    using Map = screens::TrophyMapInterfaceManager;
    // The manager has a separate method for each cup, and this table lets the loop pick one. It
    // runs in step with cupPlaces and the level labels: i = 2 is the third place up the trail, is
    // labelled 30 and calls trophyLvl030.
    constexpr std::array<void (Map::*)(), Map::trophyCount> presses{
        &Map::trophyLvl010, &Map::trophyLvl020, &Map::trophyLvl030, &Map::trophyLvl040,
        &Map::trophyLvl050, &Map::trophyLvl060, &Map::trophyLvl070, &Map::trophyLvl080,
        &Map::trophyLvl090, &Map::trophyLvl100};
    for (int i = 0; i < Map::trophyCount; ++i) {
        // Taken out by value, so the click handler keeps the method itself and not the loop's
        // counter.
        const auto press = presses[static_cast<std::size_t>(i)];
        platform::Button& cup = addButton(cups, cupName(i), trophy->find("trophyLock"),
                                          cupPlaces[static_cast<std::size_t>(i)], context.sounds,
                                          [&map, press] { (map.*press)(); });
        // A cup starts as a lock that cannot be pressed; opening the earned ones is left to the
        // manager, which gets the whole group as trophyButtons.
        cup.setInteractable(false);
        // Matches the first key of the show clip, so no cup flashes at full size before its turn.
        cup.object().setLocalScale(uniform(0.0f));
        // The level each cup is earned at, on a ribbon below it.
        TextStyle label = headline(30);
        label.box = {120.0f, 40.0f};
        addText(cup.object(), cupName(i) + "Lvl", std::to_string((i + 1) * 10),
                {0.0f, -72.0f, 0.0f}, label);
    }
    map.trophyButtons = &cups;

    // Built at the away position, where the show clip picks it up. The back button and the title
    // plate are its children and ride along.
    platform::Object& top = addGroup(root, "topBar", topBarAway);
    platform::Button& back =
        addButton(top, "trophyMapBackBtn", context.ui->find("btnBack"), {-280.0f, 0.0f, 0.0f},
                  context.sounds, [&map] { map.backBtn(); });
    // Ties Escape to the back button, so the key leaves the map by the same path as a press.
    root.add<platform::EscapeControl>().controls = {&back.object()};
    platform::Object& plate = addGroup(top, "titlePlate", {60.0f, 0.0f, 0.0f});
    addImage(plate, "titlePlateArt", context.ui->find("panelSmall"), {}).setSize({420.0f, 110.0f});
    addImage(plate, "titleIcon", context.ui->find("iconTrophy"), {-160.0f, 0.0f, 0.0f});
    TextStyle title = headline(50);
    title.box = {300.0f, 70.0f};
    addText(plate, "trophyMapTitle", "TROPHIES", {35.0f, 0.0f, 0.0f}, title);

    map.topGroundObj = &addTopGround(root, "topGround");
    addClips(animator);
    root.setActive(false);

    context.refs.trophyMapInterfaceObj = &root;
    context.refs.trophyMapInterfaceMgr = &map;
}

} // namespace scene::screenparts
