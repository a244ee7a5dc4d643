#include "scene/SceneryBuilder.hpp"

#include "content/SynthClips.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipBuilder.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Assets.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "scene/ScreenKit.hpp"
#include "scene/TrackData.hpp"
#include "scenery/AudienceManager.hpp"
#include "scenery/ComplimentManager.hpp"
#include "scenery/GrandpaManager.hpp"
#include "scenery/RaceVisualEffectsManager.hpp"
#include "scenery/TransitionBananasManager.hpp"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <random>

namespace scene {

namespace {

using platform::Color;
using platform::Object;
using platform::Vec2;
using platform::Vec3;
using namespace screenkit;

/// World drawing orders: fans and the grandpa lie on the ground beside the road, under the
/// riders (20) and their dust (15); the finish burst flies over everything.
constexpr int fanDrawOrder = 0;
constexpr int grandpaDrawOrder = 3;
constexpr int finishBurstDrawOrder = 30;

/// The finish camera's close view: 5.2 world units high, about two and a half times the main
/// camera's, as close as the road picture stays sharp.
constexpr float finishCameraHalfHeight = 2.6f;
/// The gap text lies over the end-of-race screen (50), which opens as the player finishes and
/// crawls in with the slow motion; the transition lies over every screen.
constexpr int finishCameraSortingOrder = 55;
constexpr int transitionSortingOrder = 100;

/// Seconds of the compliment and transition clips.
constexpr float complimentLength = 2.4f;
constexpr float transitionLength = 1.1f;

// ------------------------------------------------------------------ audience

/// A fan's cheer: a squash-and-stretch hop, each fan with its own tempo, strength and phase so
/// that the crowd never moves in step. Drawn from the scenery's own generator, not the game's,
/// so the crowd's places and colours keep the game's random sequence.
platform::AnimationClip cheerClip(std::minstd_rand& rng)
{
    std::uniform_real_distribution<float> length(0.42f, 0.8f);
    std::uniform_real_distribution<float> strength(0.04f, 0.09f);
    std::uniform_real_distribution<float> phase(0.0f, 1.0f);
    const float l = length(rng);
    const float s = strength(rng);
    const float p = phase(rng);
    constexpr int steps = 8;
    platform::Keys<Vec3> keys;
    for (int k = 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) / steps;
        // A hop: up and stretched for the first half of the beat, squashed on landing.
        const float w = std::sin(2.0f * std::numbers::pi_v<float> * (t + p));
        keys.push_back({t * l, {1.0f - 0.6f * s * w, 1.0f + s * w, 1.0f}});
    }
    return platform::ClipBuilder("cheer", l).scale("", std::move(keys)).loop().build();
}

platform::Template fanTemplate(std::shared_ptr<std::minstd_rand> rng)
{
    return [rng](Object& root) {
        root.add<platform::SpriteRenderer>().setDrawOrder(fanDrawOrder);
        auto& animator = root.add<platform::Animator>();
        animator.addClip(cheerClip(*rng));
        animator.always("cheer");
    };
}

Object& part(Object& parent, const char* name, Vec2 at)
{
    Object& o = parent.addChild(name);
    o.setLocalPosition({at.x, at.y, 0.0f});
    o.add<platform::SpriteRenderer>().setDrawOrder(grandpaDrawOrder);
    return o;
}

/// The grandpa: parts stacked in drawing order (equal orders draw in tree order), placed where
/// his track's data puts him.
platform::Template grandpaTemplate(const platform::Assets& assets, TrackMarker place)
{
    const platform::SpriteSheet* sheet = assets.sheet("grandpa");
    return [sheet, place](Object& root) {
        root.setLocalPosition({place.position.x, place.position.y, 0.0f});
        root.setLocalRotation(place.rotation);
        root.setLocalScale({place.scale, place.scale, 1.0f});
        auto& g = root.add<scenery::GrandpaManager>();
        g.grandpaAtlas = sheet;
        g.bodyObj = &part(root, "body", {0.0f, 0.0f});
        g.eyeBckrObj = &part(root, "eyeBckr", {0.0f, 0.305f});
        Object& eyes = root.addChild("eyes");
        eyes.setLocalPosition({0.0f, 0.305f, 0.0f});
        g.eyesObj = &eyes;
        g.eyeLObj = &part(eyes, "eyeL", {-0.09f, 0.0f});
        g.eyeRObj = &part(eyes, "eyeR", {0.09f, 0.0f});
        g.eyelidsObj = &part(root, "eyelids", {0.0f, 0.305f});
        g.eyebrownLObj = &part(root, "brL", {-0.09f, 0.415f});
        g.eyebrownRObj = &part(root, "brR", {0.09f, 0.415f});
    };
}

void buildAudiences(platform::Scene& scene, SceneryRefs& refs)
{
    const platform::Assets& assets = scene.assets();
    // The fan tables of the log and cave tracks and the grandpa's place come with the tracks.
    const auto dataOf = [&refs](std::size_t i) {
        return i < refs.trackData.size() ? refs.trackData[i] : TrackData{};
    };
    const TrackData log = dataOf(1);
    const TrackData cave = dataOf(2);
    auto rng = std::make_shared<std::minstd_rand>(0x0BA7A7Au);
    const platform::Template fanBig = fanTemplate(rng);
    const platform::Template fanSmall = fanTemplate(rng);
    const platform::Template grandpa =
        grandpaTemplate(assets, cave.grandpa.value_or(TrackMarker{}));
    for (Object* track : refs.tracks) {
        Object& holder = track->addChild("audience");
        auto& audience = holder.add<scenery::AudienceManager>();
        audience.fansAtlas = assets.sheet("fans");
        audience.fanBigPre = fanBig;
        audience.fanSmallPre = fanSmall;
        audience.grandpaPre = grandpa;
        audience.fansTrack2Places = log.fans;
        audience.fansTrack3Places = cave.fans;
        refs.audiences.push_back(&audience);
    }
}

// ------------------------------------------------------------------ finish effects

/// One burst of the finish: an emitter that waits for the finish and then fires its bursts once.
platform::ParticleSystem& burst(Object& parent, const char* name, const platform::Sprite* sprite,
                                Color colour, int count)
{
    Object& o = parent.addChild(name);
    auto& ps = o.add<platform::ParticleSystem>();
    auto& main = ps.main();
    main.playOnStart = false;
    main.looping = false;
    main.duration = 0.6f;
    main.startColor = colour;
    main.maxParticles = 120;
    ps.emission().rateOverTime = 0.0f;
    ps.emission().bursts = {{0.0f, count}};
    ps.renderer().material = sprite;
    ps.renderer().drawOrder = finishBurstDrawOrder;
    return ps;
}

/// A confetti cannon and a firework on one side of the finish line. `sideTurn` turns the
/// cannon from the line's driving direction (the marker's up axis) towards the road.
void finishLineEffect(Object& effect, const platform::Assets& assets, float sideTurn)
{
    const platform::Sprite* confetti = assets.sprite("particles", "confetti");
    const platform::Sprite* star = assets.sprite("particles", "confettiStar");
    const platform::Sprite* firework = assets.sprite("particles", "firework");
    const platform::Sprite* glow = assets.sprite("particles", "glow");

    Object& cannon = effect.addChild("cannon");
    cannon.setLocalRotation(sideTurn);
    constexpr std::array<Color, 5> confettiColours{{{1.0f, 0.25f, 0.3f, 1.0f},
                                                    {1.0f, 0.85f, 0.15f, 1.0f},
                                                    {0.25f, 0.6f, 1.0f, 1.0f},
                                                    {0.3f, 0.9f, 0.35f, 1.0f},
                                                    {0.95f, 0.4f, 0.95f, 1.0f}}};
    constexpr std::array<const char*, 5> confettiNames{
        "confettiRed", "confettiYellow", "confettiBlue", "confettiGreen", "confettiPink"};
    for (std::size_t i = 0; i < confettiColours.size(); ++i) {
        auto& ps = burst(cannon, confettiNames[i], confetti, confettiColours[i], 14);
        auto& main = ps.main();
        main.startLifetime = {0.9f, 1.7f};
        main.startSpeed = {2.0f, 5.0f};
        main.startSize = {0.09f, 0.15f};
        main.startRotation = {0.0f, 360.0f};
        main.rotationSpeed = {-540.0f, 540.0f};
        ps.shape().radius = 0.08f;
        ps.shape().spread = 70.0f;
        ps.overLifetime().endSizeFactor = 0.6f;
        ps.overLifetime().endAlphaFactor = 0.0f;
    }
    auto& stars = burst(cannon, "stars", star, {1.0f, 0.9f, 0.35f, 1.0f}, 10);
    stars.main().startLifetime = {0.8f, 1.4f};
    stars.main().startSpeed = {1.5f, 4.0f};
    stars.main().startSize = {0.12f, 0.2f};
    stars.main().rotationSpeed = {-360.0f, 360.0f};
    stars.shape().spread = 90.0f;
    stars.overLifetime().endAlphaFactor = 0.0f;

    // The firework: a flash, then a ring of sparks that pops twice.
    auto& flash = burst(effect, "flash", glow, {1.0f, 0.95f, 0.7f, 0.9f}, 1);
    flash.main().startLifetime = platform::FloatRange::constant(0.4f);
    flash.main().startSpeed = platform::FloatRange::constant(0.0f);
    flash.main().startSize = platform::FloatRange::constant(0.7f);
    flash.overLifetime().endSizeFactor = 2.6f;
    flash.overLifetime().endAlphaFactor = 0.0f;
    const auto ring = [&](const char* name, Color colour, float delay) {
        auto& sparks = burst(effect, name, firework, colour, 20);
        sparks.main().startLifetime = {0.7f, 1.1f};
        sparks.main().startSpeed = {1.2f, 2.4f};
        sparks.main().startSize = {0.2f, 0.34f};
        sparks.main().startRotation = {0.0f, 360.0f};
        sparks.main().rotationSpeed = {-200.0f, 200.0f};
        sparks.shape().spread = 360.0f;
        sparks.emission().bursts = {{delay, 20}};
        sparks.overLifetime().endSizeFactor = 0.25f;
        sparks.overLifetime().endAlphaFactor = 0.0f;
    };
    ring("firework", {1.0f, 0.6f, 0.2f, 1.0f}, 0.0f);
    ring("fireworkLate", {1.0f, 0.95f, 0.4f, 1.0f}, 0.3f);
}

/// Words over the world's pictures: the kit's outlined letters with a deeper shadow.
platform::Text& label(Object& parent, const char* name, const std::string& words, Vec2 at,
                      Vec2 size, int fontSize, Color colour)
{
    TextStyle style = plain(fontSize, size);
    style.color = colour;
    style.shadow = Color{0.0f, 0.0f, 0.0f, 0.45f};
    return addText(parent, name, words, {at.x, at.y, 0.0f}, style);
}

Object& band(Object& parent, const char* name, Vec2 at, Vec2 size, Color colour)
{
    platform::Image& image = addRect(parent, name, colour, size, {at.x, at.y, 0.0f});
    // The bars only frame the picture; the end-of-race buttons below them stay pressable.
    image.setRaycastTarget(false);
    return image.object();
}

void buildRaceVisualEffects(platform::Scene& scene, SceneryRefs& refs)
{
    const platform::Assets& assets = scene.assets();
    Object& holder = scene.root().addChild("RaceVisualEffects");
    auto& effects = holder.add<scenery::RaceVisualEffectsManager>();
    auto& fireworks = holder.add<platform::AudioSource>();
    if (refs.sounds != nullptr) {
        fireworks.setClip(refs.sounds->fireworks);
    }
    fireworks.setVolume(0.5f);
    effects.fireWorks01 = &fireworks;

    // The cannons aim across the line, from each side towards the road.
    Object& left = holder.addChild("MetaParticleEffectLeft");
    finishLineEffect(left, assets, -90.0f);
    Object& right = holder.addChild("MetaParticleEffectRight");
    finishLineEffect(right, assets, 90.0f);
    effects.MetaParticleEffectLeftObj = &left;
    effects.MetaParticleEffectRightObj = &right;

    Object& cameraObj = holder.addChild("MetaCamera");
    auto& camera = cameraObj.add<platform::Camera>();
    camera.setHalfHeight(finishCameraHalfHeight);
    camera.setDepth(-2.0f);
    effects.MetaCameraObj = &cameraObj;

    // The gap over the close view: cinema bars, a title and the gap on a light plate, where its
    // dark green or red reads best.
    Object& overlay = cameraObj.addChild("metaCameraInterface");
    overlay.add<platform::Canvas>().setSortingOrder(finishCameraSortingOrder);
    const Color bar{0.05f, 0.03f, 0.09f, 0.85f};
    band(overlay, "barTop", {0.0f, 575.0f}, {720.0f, 130.0f}, bar);
    band(overlay, "barBottom", {0.0f, -590.0f}, {720.0f, 100.0f}, bar);
    label(overlay, "photoFinish", "PHOTO FINISH", {0.0f, 602.0f}, {700.0f, 56.0f}, 42,
          {1.0f, 0.86f, 0.25f, 1.0f});
    Object& plate = band(overlay, "gapPlate", {0.0f, 500.0f}, {560.0f, 124.0f}, white);
    plate.get<platform::Image>()->setSprite(assets.sprite("ui", "panelWide"));
    platform::Text& gap =
        label(overlay, "textTimeDifference", "", {0.0f, 500.0f}, {540.0f, 110.0f}, 84, white);
    gap.setOutline(std::nullopt);
    gap.setShadow(Color{0.0f, 0.0f, 0.0f, 0.25f});
    effects.textTimeDifferenceaObj = &gap.object();
    cameraObj.setActive(false);

    effects.RaceInterfaceObj = refs.raceInterfaceObj;
    refs.raceVisualEffectsObj = &holder;
    refs.raceVisualEffectsMgr = &effects;
}

// ------------------------------------------------------------------ compliments

/// A compliment: the title pops in with a little wobble, the second line slides up under it,
/// both fade out together; the clip ends by calling `endOperation`.
platform::AnimationClip complimentClip(const std::string& name, const std::string& first,
                                       const std::string& second, const std::string& endOperation)
{
    constexpr float l = complimentLength;
    return platform::ClipBuilder(name, l)
        .active(first, {{0.0f, true}, {l, false}})
        .uniformScale(
            first,
            {{0.0f, 0.0f}, {0.16f, 1.3f}, {0.28f, 0.92f}, {0.38f, 1.0f}, {1.9f, 1.0f}, {l, 1.25f}})
        .rotation(first, {{0.0f, -12.0f}, {0.16f, 5.0f}, {0.3f, -2.0f}, {0.42f, 0.0f}})
        .alpha(first, {{0.0f, 1.0f}, {1.95f, 1.0f}, {l, 0.0f}})
        .active(second, {{0.0f, false}, {0.18f, true}, {l, false}})
        .position(second, {{0.18f, {0.0f, -70.0f, 0.0f}}, {0.42f, {0.0f, -10.0f, 0.0f}}})
        .alpha(second, {{0.18f, 0.0f}, {0.42f, 1.0f}, {1.95f, 1.0f}, {l, 0.0f}})
        .event(l, endOperation)
        .build();
}

void buildCompliments(SceneryRefs& refs)
{
    if (refs.complimentObj == nullptr) {
        return;
    }
    Object& holder = *refs.complimentObj;
    holder.setLocalPosition({0.0f, 40.0f, 0.0f});
    auto& animator = holder.add<platform::Animator>();
    auto& compliments = holder.add<scenery::ComplimentManager>();

    const Color gold{1.0f, 0.84f, 0.2f, 1.0f};
    const Color mint{0.45f, 1.0f, 0.7f, 1.0f};
    platform::Text& c1a = label(holder, "compliment01text01", "CLEAN LAP!", {0.0f, 60.0f},
                                {700.0f, 100.0f}, 80, gold);
    platform::Text& c1b = label(holder, "compliment01text02", "not a single touch", {0.0f, -10.0f},
                                {700.0f, 50.0f}, 36, white);
    platform::Text& c2a = label(holder, "compliment02text01", "SMOOTH RIDER!", {0.0f, 60.0f},
                                {700.0f, 100.0f}, 72, mint);
    platform::Text& c2b = label(holder, "compliment02text02", "clean into the bend", {0.0f, -10.0f},
                                {700.0f, 50.0f}, 36, white);
    compliments.compliment01text01Obj = &c1a.object();
    compliments.compliment01text02Obj = &c1b.object();
    compliments.compliment02text01Obj = &c2a.object();
    compliments.compliment02text02Obj = &c2b.object();
    for (Object* line : {&c1a.object(), &c1b.object(), &c2a.object(), &c2b.object()}) {
        line->setActive(false);
    }

    animator.addClip(complimentClip("compliment01", "compliment01text01", "compliment01text02",
                                    "animatorComplimet01End"));
    animator.addClip(complimentClip("compliment02", "compliment02text01", "compliment02text02",
                                    "animatorComplimet02End"));
    animator.when("compliment01FL", "compliment01");
    animator.when("compliment02FL", "compliment02");
    refs.complimentMgr = &compliments;
}

// ------------------------------------------------------------------ transition

void buildTransition(platform::Scene& scene, SceneryRefs& refs)
{
    const platform::Assets& assets = scene.assets();
    Object& holder = scene.root().addChild("TransitionBananas");
    holder.add<platform::Canvas>().setSortingOrder(transitionSortingOrder);
    auto& animator = holder.add<platform::Animator>();
    auto& transition = holder.add<scenery::TransitionBananasManager>();
    transition.bigBananasAtlas = assets.sheet("big");
    transition.animator = &animator;

    // A warm cover behind the bananas hides the screen change at the transition's middle.
    Object& cover = holder.addChild("cover");
    auto& coverImage = cover.add<platform::Image>();
    coverImage.setSize(platform::Canvas::size);
    coverImage.setColor({1.0f, 0.82f, 0.22f, 0.0f});

    // Eight bananas in a ring, each leaning out from the centre like the petals of a flower.
    Object& spin = holder.addChild("spin");
    Object& bananas = spin.addChild("bigBananas");
    const std::size_t count = scenery::TransitionBananasManager::bigBananasSpriteNames.size();
    for (std::size_t i = 0; i < count; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(count);
        const Vec2 at = platform::rotated({0.0f, 250.0f}, angle);
        // Pictures from the start, so the very first play never shows blank petals before the
        // manager's start step has run.
        addSizedImage(
            bananas, "bigBanana" + std::to_string(i + 1),
            assets.sprite("big", scenery::TransitionBananasManager::bigBananasSpriteNames[i]),
            {at.x, at.y, 0.0f}, {300.0f, 420.0f})
            .object()
            .setLocalRotation(angle);
    }
    transition.bigBananasObj = &bananas;

    constexpr float l = transitionLength;
    platform::ClipBuilder clip("bigBananasTransition", l);
    clip.uniformScale("spin", {{0.0f, 0.05f}, {0.38f, 1.35f}, {0.62f, 1.45f}, {l, 4.2f}})
        .rotation("spin", {{0.0f, -90.0f}, {0.38f, 20.0f}, {0.62f, 45.0f}, {l, 140.0f}})
        .alpha("cover", {{0.0f, 0.0f}, {0.3f, 1.0f}, {0.66f, 1.0f}, {0.95f, 0.0f}});
    // The petals fly apart and fade over the last stretch instead of vanishing in one frame.
    for (std::size_t i = 0; i < count; ++i) {
        clip.alpha("spin/bigBananas/bigBanana" + std::to_string(i + 1),
                   {{0.0f, 1.0f}, {0.8f, 1.0f}, {l, 0.0f}});
    }
    animator.addClip(clip.event(l, "animatorEndBigBananaTransistor").build());
    animator.when("bigBananasTransitionFL", "bigBananasTransition");
    holder.setActive(false);

    refs.transitionBananasObj = &holder;
    refs.transitionBananasMgr = &transition;
}

} // namespace

void buildScenery(platform::Scene& scene, SceneryRefs& refs)
{
    buildAudiences(scene, refs);
    buildRaceVisualEffects(scene, refs);
    buildCompliments(refs);
    buildTransition(scene, refs);
}

} // namespace scene
