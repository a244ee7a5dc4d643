/*
 * Builds the award screen: a night background, a turning burst, three prize holders, a title and a
 * continue button, with the clips that move them. buildAward makes the root with its canvas,
 * animator and manager, then the part builders add the objects and give the manager the pointers
 * it works with. The clips address objects by their path below the root, so a name in a builder
 * and the path in a clip have to change together. One clip brings the parts in, one shrinks them
 * away, and two looping clips move inner objects. The root is left inactive and handed back
 * through the refs.
 */
#include "content/SynthClips.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipBuilder.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Assets.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "engine/ui/Image.hpp"
#include "scene/ScreenKit.hpp"
#include "scene/ScreenParts.hpp"
#include "screens/AnimationInformationInterfaceManager.hpp"

#include <cmath>
#include <cstdio>
#include <string>

namespace scene::screenparts {

namespace {

using namespace screenkit;
using platform::Vec3;

/// The night behind every award: the tinted burst lights it up.
constexpr platform::Color night{0.13f, 0.07f, 0.22f, 1.0f};
constexpr platform::Color gold{1.0f, 0.84f, 0.3f, 1.0f};

// The loops that build the burst divide by or run to these counts. starCount is used twice, by
// buildPrizes to make the stars and by addShowClip to animate them, so both have the same set of
// names.
constexpr int stripeCount = 16;
constexpr int dotCount = 14;
constexpr int starCount = 12;
/// Where the prize lands, and where it flies in from.
constexpr Vec3 prizeHome{0.0f, 10.0f, 0.0f};
// The start positions serve the builder, which places the holders there, and the show clip, whose
// first key holds them there until 0.3 s.
constexpr Vec3 bananaFrom{-140.0f, -1150.0f, 0.0f};
constexpr Vec3 cupFrom{0.0f, 1150.0f, 0.0f};
constexpr Vec3 titleHome{0.0f, 445.0f, 0.0f};
constexpr Vec3 continueHome{0.0f, -500.0f, 0.0f};
/// The award clip: the prize flies in, lands at the burst, the title and continue follow.
constexpr float landAt = 0.75f;
// Each time leaves room for the step before the end: the title grows from 1.05 to 1.40 s and the
// continue button from 1.5 to 1.8 s, inside the 1.9 s clip. Moving continueAt past 1.6 would run
// its tween beyond showLength.
constexpr float titleAt = 1.05f;
constexpr float continueAt = 1.5f;
constexpr float showLength = 1.9f;
constexpr float starRing = 300.0f;

/// "stem01", "stem02" ... for the 0-based index.
std::string numbered(const char* stem, int i)
{
    // Index 0 gives "01" and index 11 gives "12". The two digits are a minimum width, and 32
    // characters hold any int.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%02d", i + 1);
    return stem + std::string(digits);
}

// Measures the angle from straight up and turns towards negative x: 0 degrees gives (0, radius)
// and 90 degrees gives (-radius, 0). The minus sign on the sine sets this direction, which the ray
// rotation in buildBackdrop relies on.
Vec3 onCircle(float radius, float degrees)
{
    const float a = degrees * 3.14159265f / 180.0f;
    return {-std::sin(a) * radius, std::cos(a) * radius, 0.0f};
}

/// Holds at `value` until `t0`, then the tween to `to` by `t1`.
template <class T> platform::Keys<T> after(float t0, float t1, T value, T to, Ease ease)
{
    // The tween starts from the same value as the key at 0, so nothing jumps at t0. Keys stay in
    // time order only while t0 is above 0; the earliest used here is 0.25.
    return then(platform::Keys<T>{{0.0f, value}}, tween(t0, t1, value, to, ease));
}

// Every track in this clip has a key at time 0, so a second award starts from these values and not
// from what awardHide left behind. The tracks for all three prize holders are in the one clip,
// whichever prize is on show.
void addShowClip(platform::Animator& animator)
{
    platform::ClipBuilder show("awardShow", showLength);
    // The backdrop bursts open behind the landing prize, under a white flash.
    show.scale("backdrop",
               after(landAt - 0.05f, landAt + 0.35f, uniform(0.0f), uniform(1.0f), Ease::OutBack))
        .alpha("flash", {{0.0f, 0.0f},
                         {landAt - 0.04f, 0.0f},
                         {landAt, 0.9f},
                         {landAt + 0.12f, 0.6f},
                         {landAt + 0.5f, 0.0f}})
        .position("bigBananaHolder", after(0.3f, landAt, bananaFrom, prizeHome, Ease::OutCubic))
        .rotation("bigBananaHolder", after(0.3f, landAt, -35.0f, 0.0f, Ease::OutCubic))
        .position("cups", after(0.3f, landAt, cupFrom, prizeHome, Ease::OutCubic))
        .rotation("cups", after(0.3f, landAt, 25.0f, 0.0f, Ease::OutCubic));
    // The prize squashes as it lands and springs back.
    for (const char* prize : {"bigBananaHolder", "cups"}) {
        // Tall and narrow at 0.74 s, then wide and flat at 0.80 s: 0.85 x 1.2 = 1.02 and 1.25 x
        // 0.78 = 0.975, so the prize keeps roughly the same area. The tween picks up the squashed
        // value at 0.80 s and is back at full size by 1.15 s. The key at 0 undoes the zero scale
        // that awardHide ends on.
        show.scale(prize, then(platform::Keys<Vec3>{{0.0f, uniform(1.0f)},
                                                    {landAt - 0.01f, Vec3{0.85f, 1.2f, 1.0f}},
                                                    {landAt + 0.05f, Vec3{1.25f, 0.78f, 1.0f}}},
                               tween(landAt + 0.05f, landAt + 0.4f, Vec3{1.25f, 0.78f, 1.0f},
                                     uniform(1.0f), Ease::OutBack)));
    }
    // The final award comes without the burst: it spins up out of nothing, a glow swells behind
    // it and a ring of stars shoots out around it.
    show.scale("cupBumni", {{0.0f, uniform(1.0f)}})
        .scale("cupBumni/cupBumniImg",
               after(0.25f, 0.95f, uniform(0.0f), uniform(1.25f), Ease::OutBack))
        .rotation("cupBumni/cupBumniImg", after(0.25f, 0.95f, -720.0f, 0.0f, Ease::OutCubic))
        .scale("cupBumni/finalGlow",
               after(0.7f, 1.2f, uniform(0.0f), uniform(26.0f), Ease::OutBack))
        .alpha("cupBumni/finalGlow", after(0.7f, 1.0f, 0.0f, 0.85f, Ease::OutCubic));
    for (int i = 0; i < starCount; ++i) {
        // The path has to match the star objects that buildPrizes adds under "finalStars", which
        // is why both use numbered with the same stem and count.
        const std::string star = "cupBumni/finalStars/" + numbered("star", i);
        // With 12 stars the step is 30 degrees, so star 3 ends at 90 degrees, at (-300, 0). The
        // positions are relative to the cupBumni holder, so the ring is centred on the prize.
        const Vec3 out = onCircle(starRing, 360.0f * static_cast<float>(i) / starCount);
        show.position(star, after(0.9f, 1.5f, Vec3{}, out, Ease::OutBack))
            .scale(star, after(0.9f, 1.2f, uniform(0.0f), uniform(3.5f), Ease::OutBack));
    }
    // The title waits until 0.3 s after the landing. The closing event fires at 1.9 s, 0.1 s after
    // the continue button has reached full size.
    show.scale("txtNewCompetitor",
               after(titleAt, titleAt + 0.35f, uniform(0.0f), uniform(1.0f), Ease::OutBack))
        .scale("continueAwardBtn",
               after(continueAt, continueAt + 0.3f, uniform(0.0f), uniform(1.0f), Ease::OutBack))
        .event(showLength, "animatorNewCompetitorShowEnd");
    animator.addClip(show.build());
}

void addClips(platform::Animator& animator)
{
    addShowClip(animator);
    // Starts from scale 1, the value awardShow ends on, and takes things away in turn: the button
    // by 0.2 s, the title by 0.25 s, the prizes by 0.35 s and the backdrop by 0.45 s, when the
    // event fires. Only the holders are scaled, as their children shrink with them. The flash
    // needs no track because the show leaves its alpha at 0.
    animator.addClip(
        platform::ClipBuilder("awardHide", 0.45f)
            .scale("txtNewCompetitor",
                   tween(0.0f, 0.25f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .scale("continueAwardBtn",
                   tween(0.0f, 0.2f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .scale("bigBananaHolder",
                   tween(0.05f, 0.35f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .scale("cups", tween(0.05f, 0.35f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .scale("cupBumni", tween(0.05f, 0.35f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .scale("backdrop", tween(0.1f, 0.45f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .event(0.45f, "animatorAnimationInformationInterfaceHideEnd")
            .build());
    // The burst keeps turning and the prize keeps bobbing while the player is about.
    const auto spin = [](float from, float to, float length) {
        // Two keys make one sweep per loop; 360 degrees in 24 s is 15 degrees a second. Opposite
        // signs turn the layers against each other.
        return platform::Keys<float>{{0.0f, from}, {length, to}};
    };
    animator.addClip(platform::ClipBuilder("awardIdle", 24.0f)
                         .rotation("backdrop/imgStripes", spin(0.0f, 360.0f, 24.0f))
                         .rotation("backdrop/imgBckrDot", spin(0.0f, -180.0f, 24.0f))
                         .rotation("backdrop/imgDots", spin(0.0f, 240.0f, 24.0f))
                         .rotation("cupBumni/finalStars", spin(0.0f, -360.0f, 24.0f))
                         .loop()
                         .build());
    // Each bob track ends on the value it began with, so the 1.6 s loop closes without a jump. The
    // tracks act on the images inside the holders while awardShow and awardHide move the holders
    // themselves, so the motions add up instead of competing.
    const Vec3 up{0.0f, 16.0f, 0.0f};
    animator.addClip(
        platform::ClipBuilder("awardBob", 1.6f)
            .position("bigBananaHolder/imgBigBanana",
                      then(tween(0.0f, 0.8f, Vec3{}, up, Ease::InOutSine),
                           tween(0.8f, 1.6f, up, Vec3{}, Ease::InOutSine)))
            .rotation("bigBananaHolder/imgBigBanana",
                      then(tween(0.0f, 0.8f, -4.0f, 4.0f, Ease::InOutSine),
                           tween(0.8f, 1.6f, 4.0f, -4.0f, Ease::InOutSine)))
            .rotation("cups/cupImg", then(tween(0.0f, 0.8f, -5.0f, 5.0f, Ease::InOutSine),
                                          tween(0.8f, 1.6f, 5.0f, -5.0f, Ease::InOutSine)))
            .scale("backdrop/imgSplash",
                   then(tween(0.0f, 0.8f, uniform(1.0f), uniform(1.07f), Ease::InOutSine),
                        tween(0.8f, 1.6f, uniform(1.07f), uniform(1.0f), Ease::InOutSine)))
            .position("cupBumni/finalGlow", {{0.0f, Vec3{}}})
            .loop()
            .build());
    animator.when("newCompetitorShowFL", "awardShow");
    animator.when("animInfoInteHideFL", "awardHide");
    // The two idle loops share no property of an object with each other or with the show and hide
    // clips. A new idle track should keep to that, or two clips would write the same value.
    animator.idleLoop("awardIdle");
    animator.idleLoop("awardBob");
}

/// The turning burst: rays, rings of dots, the splash and floating dots, all white so the
/// award's tint colours them.
void buildBackdrop(const ScreenContext& context, platform::Object& root,
                   screens::AnimationInformationInterfaceManager& award)
{
    // The sheets are used without a null check, so "trophy" and "particles" must be loaded before
    // this runs.
    const platform::SpriteSheet* trophy = context.scene.assets().sheet("trophy");
    const platform::SpriteSheet* particles = context.scene.assets().sheet("particles");
    platform::Object& backdrop = addGroup(root, "backdrop");
    // Starts at nothing, as the show clip does, so the burst is not seen before the landing.
    backdrop.setLocalScale(uniform(0.0f));
    platform::Object& stripes = addGroup(backdrop, "imgStripes");
    for (int i = 0; i < stripeCount; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / stripeCount;
        platform::Image& ray = addImage(stripes, numbered("stripe", i), trophy->find("awardStripe"),
                                        onCircle(450.0f, angle));
        // The ray is turned by the angle it is placed at, so each points out from the centre. With
        // 16 rays the step is 22.5 degrees; ray 4 sits at (-450, 0), turned by 90 degrees.
        ray.object().setLocalRotation(angle);
        ray.object().setLocalScale({1.15f, 1.0f, 1.0f});
    }
    award.imgStripesObj = &stripes;
    award.imgBckrDotObj =
        &addImage(backdrop, "imgBckrDot", trophy->find("awardBckrDot"), {}, 1.4f).object();
    platform::Image& splash =
        addImage(backdrop, "imgSplash", trophy->find("awardSplash"), prizeHome, 1.05f);
    // A white halo in the splash keeps the prize clear of a burst in its own colour.
    addImage(splash.object(), "halo", particles->find("glow"), {}, 16.0f)
        .setColor({1.0f, 1.0f, 1.0f, 0.95f});
    award.imgSplashObj = &splash.object();
    platform::Object& dots = addGroup(backdrop, "imgDots");
    for (int i = 0; i < dotCount; ++i) {
        // A loose spiral, so the dots never line up as they turn.
        const float angle = 137.5f * static_cast<float>(i);
        // The radius grows by 28 per dot, from 260 for the first to 624 for the fourteenth. The
        // sizes repeat every five dots, from 0.5 to 0.82.
        const float radius = 260.0f + 28.0f * static_cast<float>(i);
        addImage(dots, numbered("dot", i), trophy->find("awardDot"), onCircle(radius, angle),
                 0.5f + 0.08f * static_cast<float>(i % 5));
    }
    award.imgDotsObj = &dots;
}

void buildPrizes(const ScreenContext& context, platform::Object& root,
                 screens::AnimationInformationInterfaceManager& award)
{
    const platform::SpriteSheet* trophy = context.scene.assets().sheet("trophy");
    const platform::SpriteSheet* particles = context.scene.assets().sheet("particles");
    // The manager keeps both sheets as well as the images; "bigRed" and "cupGold" below are just
    // the pictures the images are created with.
    award.bigBananasAnimInfInt = context.scene.assets().sheet("big");
    award.cupsAnimInfInt = trophy;

    platform::Object& bananaHolder = addGroup(root, "bigBananaHolder", bananaFrom);
    award.imgBigBananaObj = &addImage(bananaHolder, "imgBigBanana",
                                      award.bigBananasAnimInfInt->find("bigRed"), {}, 1.35f)
                                 .object();

    platform::Object& cups = addGroup(root, "cups", cupFrom);
    award.cupImgObj = &addImage(cups, "cupImg", trophy->find("cupGold"), {}, 1.35f).object();
    award.cupsObj = &cups;

    // This holder already stands at the landing place and no clip moves it. Its glow, stars and
    // cup are therefore built at scale 0, and the show clip grows them.
    platform::Object& bumni = addGroup(root, "cupBumni", prizeHome);
    platform::Image& glow = addImage(bumni, "finalGlow", particles->find("glow"), {}, 0.0f);
    glow.setColor(gold);
    platform::Object& stars = addGroup(bumni, "finalStars");
    for (int i = 0; i < starCount; ++i) {
        addImage(stars, numbered("star", i), particles->find("confettiStar"), {}, 0.0f)
            .setColor(i % 2 == 0 ? gold : white);
    }
    addImage(bumni, "cupBumniImg", trophy->find("cupBumni"), {}, 0.0f);
    award.cupBumniObj = &bumni;
}

} // namespace

void buildAward(const ScreenContext& context)
{
    platform::Object& root = context.scene.root().addChild("AnimationInformationInterface");
    root.add<platform::Canvas>().setSortingOrder(awardSortingOrder);
    auto& animator = root.add<platform::Animator>();
    auto& award = root.add<screens::AnimationInformationInterfaceManager>();
    // The manager and the animator are components of the same root, so this pointer stays within
    // one object.
    award.animator = &animator;

    // The order of these calls sets the order of the root's children: base, backdrop, flash,
    // prizes, then the title and the button.
    addRect(root, "base", night, platform::Canvas::size);
    buildBackdrop(context, root, award);
    addRect(root, "flash", white, platform::Canvas::size).setColor(clear);
    buildPrizes(context, root, award);

    TextStyle title = headline(54);
    title.color = sun;
    title.box = {700.0f, 200.0f};
    platform::Text& text = addText(root, "txtNewCompetitor", "", titleHome, title);
    text.object().setLocalScale(uniform(0.0f));
    award.txtNewCompetitorObj = &text.object();

    // The handler captures the manager by reference. That holds because the button is a descendant
    // of the root that carries the manager.
    platform::Button& next =
        addButton(root, "continueAwardBtn", context.ui->find("buttonWideGreen"), continueHome,
                  context.sounds, [&award] { award.pressButtonMenu(); });
    addText(next.object(), "continueAwardBtnText", "CONTINUE", {0.0f, 4.0f, 0.0f}, headline(46));
    // Built not pressable and at scale 0, so it can neither be used nor seen before the show clip
    // grows it.
    next.setInteractable(false);
    next.object().setLocalScale(uniform(0.0f));
    award.buttonObj = &next.object();
    // Esc continues once the award has played (the button is pressable only then).
    root.add<platform::EscapeControl>().controls = {&next.object()};

    // Without synthesised clips no audio source is made and awardSound is not set.
    if (const platform::SynthClips* clips = context.scene.context().sounds) {
        auto& sting = root.addChild("awardSound").add<platform::AudioSource>();
        sting.setClip(clips->award);
        sting.setVolume(0.8f);
        award.awardSound = &sting;
    }
    addClips(animator);
    // Switched off last, when all children, components and clips are in place.
    root.setActive(false);

    // wireScreens dereferences the manager pointer without a check, so both must be set here.
    context.refs.animationInformationInterfaceObj = &root;
    context.refs.animationInformationInterfaceMgr = &award;
}

} // namespace scene::screenparts
