/*
 * Builds the options screen: a panel whose four pages, main, graphics, sound and other, share one
 * spot, with a single back button outside them. `OptionsInterfaceManager` receives the clicks and
 * changes and is given pointers to the pages and switches, while `OptionsInterfaceOtherManager` on
 * the last page runs the upgrade reset and its question. The back button has to exist before the
 * other page, which keeps a pointer to it. Everything is built once, with the main page on and the
 * root off, and then published through `ScreenRefs`.
 */
#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipBuilder.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "scene/ScreenKit.hpp"
#include "scene/ScreenParts.hpp"
#include "scenery/AudioClipsManager.hpp"
#include "screens/OptionsInterfaceManager.hpp"
#include "screens/OptionsInterfaceOtherManager.hpp"

#include <functional>
#include <string>

namespace scene::screenparts {

namespace {

using namespace screenkit;
using platform::Vec3;

constexpr Vec3 panelHome{0.0f, -20.0f, 0.0f};
/// Rows of a page: the label's left edge and the toggle's centre.
constexpr float labelX = -250.0f;
// Label boxes span x -250 to 90, which leaves the switches, centred at 185, their own column.
constexpr float toggleX = 185.0f;
constexpr float titleY = 360.0f;
/// The handle's travel; the groove's rounded ends reach a little beyond it.
constexpr float sliderWidth = 340.0f;

void addClips(platform::Animator& animator)
{
    // The panel pops from 0.6 to full size while the backdrop settles by 0.3 s; the end event
    // fires at 0.35 s, together with the panel's last key.
    animator.addClip(
        platform::ClipBuilder("optionsShow", 0.35f)
            .scale("background", backdropSettle(0.3f))
            .scale("panel", tween(0.0f, 0.35f, uniform(0.6f), uniform(1.0f), Ease::OutBack))
            .event(0.35f, "animatorShowEnd")
            .build());
    // Scales the parent of all pages, so one clip serves every page change, and the panel's art
    // and the back button stay still.
    animator.addClip(
        platform::ClipBuilder("optionsPage", 0.25f)
            .scale("panel/pages", tween(0.0f, 0.25f, uniform(0.85f), uniform(1.0f), Ease::OutBack))
            .event(0.25f, "animatorPageEnd")
            .build());
    animator.when("showFL", "optionsShow");
    animator.when("pageFL", "optionsPage");
}

/// A page of the panel with its title; starts off.
platform::Object& addPage(platform::Object& pages, const char* name, const char* title)
{
    platform::Object& page = addGroup(pages, name);
    TextStyle style = headline(64);
    style.color = sun;
    addText(page, std::string(name) + "Title", title, {0.0f, titleY, 0.0f}, style);
    // Pages overlap, so each starts off; `buildMainPage` turns its own back on.
    page.setActive(false);
    return page;
}

/// A white caption on a page, left-aligned from `labelX`.
platform::Text& addLabel(platform::Object& page, std::string name, const char* text, float y)
{
    TextStyle style = headline(40);
    style.align = platform::TextAlign::Left;
    style.box = {340.0f, 56.0f};
    // Text is placed by the centre of its box: -250 plus half of the 340 width gives x -80. A
    // change to the box width needs the 170 changed to half of it, or the left edges move away
    // from `labelX`.
    return addText(page, std::move(name), text, {labelX + 170.0f, y, 0.0f}, style);
}

/// An on/off switch: the off picture, with the on picture over it while on. Its handler runs
/// for the player's flips and for the screen's own changes; only the player's click.
platform::Object& addSwitch(const ScreenContext& context, platform::Object& page, std::string name,
                            float y, screens::OptionsInterfaceManager& options,
                            std::function<void()> onChanged)
{
    // Picture, toggle and tick hang on this one holder, and it is the holder that is returned and
    // stored by the manager, not the toggle.
    platform::Object& holder = addGroup(page, std::move(name), {toggleX, y, 0.0f});
    auto& art = holder.add<platform::Image>();
    art.setSprite(context.ui->find("toggleOff"));
    // Must come before `art.size()` is read below, because the toggle's touch area is taken from
    // the picture's native size.
    art.setNativeSize();
    auto& toggle = holder.add<platform::Toggle>();
    toggle.setSize(art.size());
    platform::Image& on = addImage(holder, "tick", context.ui->find("toggleOn"), {});
    toggle.setGraphic(&on.object());
    // The new value is ignored here, and `onChanged` takes no argument. The sounds pointer is
    // copied into the handler and may be null, while `options` is held by reference and has to
    // outlive the switch.
    toggle.setOnChanged(
        [&options, sounds = context.sounds, onChanged = std::move(onChanged)](bool) {
            // `filling()` marks changes made by the screen itself, such as putting stored values
            // into the switches. Without this test, those would click as if the player had flipped
            // them.
            if (sounds != nullptr && !options.filling()) {
                sounds->playClick01();
            }
            onChanged();
        });
    return holder;
}

/// A quiet line at the foot of a page: when its settings take effect.
void addFootnote(platform::Object& page, std::string name, const char* text)
{
    TextStyle style = onPanel(30);
    // The panel's ink colour at 70 percent opacity, so the note stays quieter than the rows above.
    style.color = {ink.r, ink.g, ink.b, 0.7f};
    style.box = {520.0f, 90.0f};
    addText(page, std::move(name), text, {0.0f, -310.0f, 0.0f}, style);
}

/// A wide caption button.
platform::Button& addWide(const ScreenContext& context, platform::Object& parent, std::string name,
                          const char* sprite, const char* caption, Vec3 at,
                          std::function<void()> onClick)
{
    // `name` is passed without a move because the label's name is made from it on the next line.
    // The label is the button's child and so moves and hides with it.
    platform::Button& button =
        addButton(parent, name, context.ui->find(sprite), at, context.sounds, std::move(onClick));
    addText(button.object(), name + "Text", caption, {0.0f, 4.0f, 0.0f}, headline(42));
    return button;
}

void buildMainPage(const ScreenContext& context, platform::Object& pages,
                   screens::OptionsInterfaceManager& options)
{
    platform::Object& page = addPage(pages, "mainOptions", "OPTIONS");
    // Undoes the switch-off in `addPage`: this is the page seen when the screen first opens.
    page.setActive(true);
    addImage(page, "optionsGear", context.ui->find("btnOptions"), {0.0f, 215.0f, 0.0f}, 1.1f);
    addWide(context, page, "graphicsBtn", "buttonWideBlue", "GRAPHICS", {0.0f, 40.0f, 0.0f},
            [&options] { options.graphicsInterfaceOn(); });
    addWide(context, page, "soundPageBtn", "buttonWideGreen", "SOUND", {0.0f, -110.0f, 0.0f},
            [&options] { options.soundInterfaceOn(); });
    addWide(context, page, "otherBtn", "buttonWideOrange", "OTHER", {0.0f, -260.0f, 0.0f},
            [&options] { options.otherInterfaceOn(); });
    options.mainOptionsObj = &page;
}

void buildGraphicsPage(const ScreenContext& context, platform::Object& pages,
                       screens::OptionsInterfaceManager& options)
{
    platform::Object& page = addPage(pages, "graphics", "GRAPHICS");
    // The four switches stand together at the top, the trace slider under them.
    addLabel(page, "tggDustOnRoadLabelTxt", "Dust on the road", 260.0f);
    // A row is a label and a switch given the same y; the four rows step down by 100, from 260 to
    // -40. A new row has to fit above the slider's caption at -135.
    options.tggDustOnRoadObj = &addSwitch(context, page, "tggDustOnRoad", 260.0f, options,
                                          [&options] { options.toggleDustOnRoad(); });
    // This label is kept as well, unlike those of the other rows, so the manager can reach it
    // along with its switch.
    options.tggTraceOfTiresLabelTxtObj =
        &addLabel(page, "tggTraceOfTiresLabelTxt", "Tire traces", 160.0f).object();
    options.tggTraceOfTiresObj = &addSwitch(context, page, "tggTraceOfTires", 160.0f, options,
                                            [&options] { options.toggleTraceOfTires(); });
    addLabel(page, "tggShakeLabelTxt", "Screen shake", 60.0f);
    options.tggShakeObj = &addSwitch(context, page, "tggShake", 60.0f, options,
                                     [&options] { options.toggleShake(); });
    addLabel(page, "tggGhostLabelTxt", "Best-lap ghost", -40.0f);
    options.tggGhostObj = &addSwitch(context, page, "tggGhost", -40.0f, options,
                                     [&options] { options.toggleGhost(); });

    TextStyle caption = headline(36);
    addText(page, "sliderTraceOfTiresLightColorCaption", "Traces while racing",
            {0.0f, -135.0f, 0.0f}, caption);
    platform::Object& holder = addGroup(page, "sliderTraceOfTiresLightColor", {0, -200.0f, 0});
    auto& slider = holder.add<platform::Slider>();
    // The handle's reach: the groove plus a finger's width above and below.
    slider.setSize({sliderWidth, 80.0f});
    // Whole numbers over the range 0 to 1 leave just two stops, which makes the slider a two-way
    // choice between the words at its ends, not a gradual setting.
    slider.setWholeNumbers(true);
    slider.setRange(0.0f, 1.0f);
    addImage(holder, "sliderTrack", context.ui->find("sliderTrack"), {0.0f, 2.0f, 0.0f});
    // Starts with zero width; the slider is given it as its fill. It takes no touches, so a press
    // on the coloured part is not caught by it.
    platform::Image& fill = addRect(holder, "sliderFill", sun, {0.0f, 16.0f});
    fill.setRaycastTarget(false);
    slider.setFill(&fill);
    platform::Image& handle =
        addImage(holder, "sliderHandle", context.ui->find("sliderHandle"), {});
    slider.setHandle(&handle.object());
    slider.setTargetImage(&handle);
    // Follows the same rule as the switches: the click is for the player's moves only, but the
    // manager is told of each change.
    slider.setOnChanged([&options, sounds = context.sounds](float) {
        if (sounds != nullptr && !options.filling()) {
            sounds->playClick01();
        }
        options.sliderTraceOfTiresLightColor();
    });
    options.sliderTraceOfTiresLightColorObj = &holder;
    TextStyle end = headline(34);
    end.box = {160.0f, 48.0f};
    // The words are centred under the ends of the handle's travel, at x -170 and 170. Their
    // 160-wide boxes end at -90 and begin at 90, so they cannot overlap.
    options.sliderTraceOfTiresLightColorTXTDarkObj =
        &addText(page, "sliderTraceOfTiresLightColorTXTDark", "dark",
                 {-sliderWidth * 0.5f, -258.0f, 0.0f}, end)
             .object();
    options.sliderTraceOfTiresLightColorTXTLightObj =
        &addText(page, "sliderTraceOfTiresLightColorTXTLight", "light",
                 {sliderWidth * 0.5f, -258.0f, 0.0f}, end)
             .object();
    addFootnote(page, "graphicsFootnote", "Dust and traces change\nfrom the next race.");
    options.graphicsObj = &page;
}

void buildSoundPage(const ScreenContext& context, platform::Object& pages,
                    screens::OptionsInterfaceManager& options)
{
    platform::Object& page = addPage(pages, "sound", "SOUND");
    addLabel(page, "tggSoundsAllLabelTxt", "All sounds", 220.0f);
    // Three rows 130 apart, at 220, 90 and -40, are spread wider than on the graphics page, which
    // has to fit a slider too.
    options.tggSoundsAllObj = &addSwitch(context, page, "tggSoundsAll", 220.0f, options,
                                         [&options] { options.toggleSoundsAll(); });
    addLabel(page, "tggSoundsLabelTxt", "Engines", 90.0f);
    options.tggSoundsObj = &addSwitch(context, page, "tggSounds", 90.0f, options,
                                      [&options] { options.toggleSounds(); });
    addLabel(page, "tggSoundMusicLabelTxt", "Music", -40.0f);
    options.tggSoundMusicObj = &addSwitch(context, page, "tggSoundMusic", -40.0f, options,
                                          [&options] { options.toggleSoundMusic(); });
    addFootnote(page, "soundFootnote", "The engines change\nfrom the next race.");
    options.soundObj = &page;
}

void buildOtherPage(const ScreenContext& context, platform::Object& pages,
                    screens::OptionsInterfaceManager& options, platform::Object& backBtn)
{
    platform::Object& page = addPage(pages, "other", "OTHER");
    // This page has two managers: the statistics switch reports to `options` like every other
    // switch, while the reset button and its question report to `other`.
    auto& other = page.add<screens::OptionsInterfaceOtherManager>();
    other.optionsInterfaceObj = &options.object();
    other.backBtnObj = &backBtn;
    addLabel(page, "tggMoreStatsLabelTxt", "More statistics", 220.0f);
    options.tggMoreStatsObj = &addSwitch(context, page, "tggMoreStats", 220.0f, options,
                                         [&options] { options.toggleMoreStats(); });

    // Hidden until the credits' secret taps reveal it.
    platform::Button& reset =
        addWide(context, page, "developResetBtn", "buttonWideRed", "RESET", {0.0f, 30.0f, 0.0f},
                [&other] { other.clickDevelopResetBtn(); });
    TextStyle hint = onPanel(30);
    // A child of the button, so it is hidden and revealed together with it.
    addText(reset.object(), "developResetBtnHint", "both upgrades back to level 1",
            {0.0f, -85.0f, 0.0f}, hint);
    reset.object().setActive(false);
    other.developResetBtnObj = &reset.object();

    platform::Object& sure = addGroup(page, "areYourSure", {0.0f, -90.0f, 0.0f});
    // The question's card takes every touch around its buttons: nothing behind it reacts.
    addImage(sure, "areYourSureArt", context.ui->find("panelMedium"), {}, 0.92f)
        .setRaycastTarget(true);
    TextStyle question = onPanel(40);
    question.box = {520.0f, 200.0f};
    // The question and the "Done!" text share one spot, and OK sits between YES and NO. All of
    // them are left active inside the hidden card, and the manager gets a pointer to each so that
    // it can choose what is seen.
    other.txtAreYourSureObj = &addText(sure, "txtAreYourSure",
                                       "Reset both upgrades\nto level 1?\nMoney spent stays spent.",
                                       {0.0f, 70.0f, 0.0f}, question)
                                   .object();
    other.txtUpgradesResetObj =
        &addText(sure, "txtUpgradesReset", "Done!\nEngine and mass are\nback at level 1.",
                 {0.0f, 70.0f, 0.0f}, question)
             .object();
    // Capturing everything by reference is fine for this helper because it is called only within
    // this function. The click handlers live on in the buttons and capture just `other`, which is
    // a component of the page.
    const auto small = [&](const char* name, const char* sprite, const char* caption, float x,
                           std::function<void()> onClick) {
        platform::Button& button =
            addButton(sure, name, context.ui->find(sprite), {x, -120.0f, 0.0f}, context.sounds,
                      std::move(onClick));
        addText(button.object(), std::string(name) + "Text", caption, {0.0f, 4.0f, 0.0f},
                headline(40));
        return &button.object();
    };
    other.btnYesObj =
        small("btnYes", "buttonSmallRed", "YES", -125.0f, [&other] { other.clickYesBtn(); });
    other.btnNoObj =
        small("btnNo", "buttonSmallGreen", "NO", 125.0f, [&other] { other.clickNoBtn(); });
    other.btnOkObj =
        small("btnOk", "buttonSmallGreen", "OK", 0.0f, [&other] { other.clickOkBtn(); });
    // Hides the whole card at once; the texts and buttons in it keep their own active state.
    sure.setActive(false);
    other.areYourSureObj = &sure;
    options.otherObj = &page;
}

} // namespace

void buildOptions(const ScreenContext& context)
{
    platform::Object& root = context.scene.root().addChild("OptionsInterface");
    root.add<platform::Canvas>().setSortingOrder(optionsSortingOrder);
    auto& animator = root.add<platform::Animator>();
    auto& options = root.add<screens::OptionsInterfaceManager>();
    options.animator = &animator;
    // Copied at this moment, so the reference has to be filled in before this builder runs; a
    // later change in `refs` does not reach the manager.
    options.playerDataObj = context.refs.playerDataObj;

    // Opaque, so the menu behind neither shows nor takes a touch.
    addImage(root, "background", context.ui->find("levelBackground"), {}, backdropZoom)
        .setRaycastTarget(true);
    platform::Object& panel = addGroup(root, "panel", panelHome);
    // The 20 units up cancel the panel's -20, so the art is centred on the screen while the pages
    // sit slightly lower. The size is set explicitly instead of being left to the picture.
    addImage(panel, "panelArt", context.ui->find("panelTall"), {0.0f, 20.0f, 0.0f})
        .setSize({620.0f, 840.0f});
    // A group of its own, beside the art, so that `optionsPage` can scale the pages without the
    // panel.
    platform::Object& pages = addGroup(panel, "pages");

    // Hangs on the root rather than on the panel or a page, so it serves every page and is not
    // scaled by either clip.
    platform::Button& back =
        addButton(root, "optionsBackBtn", context.ui->find("btnBack"), {-280.0f, 560.0f, 0.0f},
                  context.sounds, [&options] { options.pressBackButton(); });
    // Esc does what the back button does; it is hidden while the reset asks its question.
    root.add<platform::EscapeControl>().controls = {&back.object()};
    buildMainPage(context, pages, options);
    buildGraphicsPage(context, pages, options);
    buildSoundPage(context, pages, options);
    buildOtherPage(context, pages, options, back.object());

    addClips(animator);
    // Switched off only after everything is built; the screen stays hidden until its root is
    // activated.
    root.setActive(false);

    context.refs.optionsInterfaceObj = &root;
    context.refs.optionsInterfaceMgr = &options;
    // Found by name, so the string has to match the one in `buildOtherPage`, which must have run
    // first because it sets `otherObj`. Publishing the button lets code outside this screen reveal
    // it.
    context.refs.developResetBtnObj = options.otherObj->findChild("developResetBtn");
}

} // namespace scene::screenparts
