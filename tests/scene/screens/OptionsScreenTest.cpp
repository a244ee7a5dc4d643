/*
 * Opens the options from the main menu and checks three things against each other: how the
 * controls look, what the store holds and what the audio device was told. Each test reaches a page
 * by presses, toggles something and reads all sides, often without running a frame in between, so
 * the rules have to apply within the press. The rule under test most is a chain: the dust setting
 * governs whether the traces toggle is usable, and the traces setting governs the slider. The
 * helpers sit in a plain struct apart from the test fixture, so one test can build several games.
 */
#include "scene/screens/ScreensScene.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "playerdata/PlayerData.hpp"

#include "screens/MainMenuManager.hpp"
#include "screens/OptionsInterfaceManager.hpp"
#include <vector>

namespace screenscene {
namespace {

// Ends in a slash so that a control's name can be appended as it is.
constexpr const char* graphics = "OptionsInterface/panel/pages/graphics/";

/// The options opened from the main menu's gear, as a player reaches them.
struct OptionsGame : ScreensGame {
    // A failed assertion in here leaves only this helper, not the calling test, which then goes on
    // and reports its own failures.
    void openOptions()
    {
        ASSERT_TRUE(
            runUntil([&] { return press("MainMenuInterface/bottomBar/optionsBtn").empty(); }));
        ASSERT_TRUE(shown("OptionsInterface/panel/pages/mainOptions"));
    }
    // Expects the main options page to be open already: the button is pressed once with no retry,
    // as it stands right after openOptions.
    void openPage(const char* button)
    {
        ASSERT_EQ(press(std::string("OptionsInterface/panel/pages/mainOptions/") + button), "");
    }
    platform::Toggle& toggle(const std::string& name)
    {
        // The name must belong to an object that carries a toggle, because the component is
        // dereferenced directly.
        return *at(graphics + name).get<platform::Toggle>();
    }
    platform::Slider& slider()
    {
        return *at(std::string(graphics) + "sliderTraceOfTiresLightColor").get<platform::Slider>();
    }
    float scaleOf(const std::string& path) { return at(path).localScale().x; }
    float alphaOf(const std::string& path) { return at(path).get<platform::Text>()->color().a; }

    /// Whether the traces toggle and the slider look and act usable, as the player sees them.
    void expectLooks(bool tracesUsable, bool sliderUsable)
    {
        // Being unusable shows in three ways at once: the control refuses input, shrinks to 0.75
        // of its size and its text fades to an alpha of 0.25. The slider has two texts, one for
        // each end, and both have to follow.
        EXPECT_EQ(toggle("tggTraceOfTires").interactable(), tracesUsable);
        EXPECT_FLOAT_EQ(scaleOf(std::string(graphics) + "tggTraceOfTires"),
                        tracesUsable ? 1.0f : 0.75f);
        EXPECT_FLOAT_EQ(alphaOf(std::string(graphics) + "tggTraceOfTiresLabelTxt"),
                        tracesUsable ? 1.0f : 0.25f);
        EXPECT_EQ(slider().interactable(), sliderUsable);
        EXPECT_FLOAT_EQ(scaleOf(std::string(graphics) + "sliderTraceOfTiresLightColor"),
                        sliderUsable ? 1.0f : 0.75f);
        for (const char* end :
             {"sliderTraceOfTiresLightColorTXTLight", "sliderTraceOfTiresLightColorTXTDark"}) {
            EXPECT_FLOAT_EQ(alphaOf(std::string(graphics) + end), sliderUsable ? 1.0f : 0.25f)
                << end;
        }
    }
};

// Joins the helpers to the test framework; a test that needs more games creates OptionsGame
// objects directly.
struct OptionsScreen : ::testing::Test, OptionsGame {};

TEST_F(OptionsScreen, AFreshStoreShowsEverythingOnAndUsableButMoreStatistics)
{
    openOptions();
    openPage("graphicsBtn");
    EXPECT_TRUE(toggle("tggDustOnRoad").isOn());
    EXPECT_TRUE(toggle("tggTraceOfTires").isOn());
    expectLooks(true, true);
    // Zero is the dark end; a stored light colour would put the slider at 1.
    EXPECT_FLOAT_EQ(slider().value(), 0.0f);
    EXPECT_TRUE(
        at("OptionsInterface/panel/pages/sound/tggSoundsAll").get<platform::Toggle>()->isOn());
    EXPECT_TRUE(at("OptionsInterface/panel/pages/sound/tggSounds").get<platform::Toggle>()->isOn());
    EXPECT_TRUE(
        at("OptionsInterface/panel/pages/sound/tggSoundMusic").get<platform::Toggle>()->isOn());
    EXPECT_FALSE(
        at("OptionsInterface/panel/pages/other/tggMoreStats").get<platform::Toggle>()->isOn());
    EXPECT_EQ(audio.globalVolume(), 1.0f);
    // Opening the options stores nothing new.
    EXPECT_EQ(store.getInt("optGraTraceOfTires", -1), -1);
}

TEST_F(OptionsScreen, DustOffTurnsTracesOffAndLocksBothControlsDustOnFreesOnlyTheToggle)
{
    openOptions();
    openPage("graphicsBtn");
    EXPECT_EQ(press(std::string(graphics) + "tggDustOnRoad"), "");
    EXPECT_FALSE(toggle("tggTraceOfTires").isOn());
    EXPECT_EQ(store.getInt("optGraDustOnRoad", -1), 0);
    // Dust off writes the traces setting too, it does not just grey the toggle out. That is why
    // switching dust on again below cannot bring the traces back.
    EXPECT_EQ(store.getInt("optGraTraceOfTires", -1), 0);
    expectLooks(false, false);
    // A refused press returns its reason, so any text other than the empty one proves the lock.
    EXPECT_NE(press(std::string(graphics) + "tggTraceOfTires"), "") << "a locked toggle";

    EXPECT_EQ(press(std::string(graphics) + "tggDustOnRoad"), "");
    EXPECT_EQ(store.getInt("optGraDustOnRoad", -1), 1);
    EXPECT_FALSE(toggle("tggTraceOfTires").isOn()) << "traces stay off";
    // The slider follows the traces setting, not dust, so it stays locked until the traces are
    // switched on again.
    expectLooks(true, false);

    EXPECT_EQ(press(std::string(graphics) + "tggTraceOfTires"), "");
    EXPECT_EQ(store.getInt("optGraTraceOfTires", -1), 1);
    expectLooks(true, true);
}

TEST_F(OptionsScreen, TheStoredSettingsAreShownAgainAtEveryOpening)
{
    // The first three flags are stored before the options open and the last two are what must be
    // seen. In all four rows the traces toggle is usable exactly when dust is on, and the slider
    // exactly when traces are on.
    struct Case {
        const char* name;
        bool dust, traces, light;
        bool tracesUsable, sliderUsable;
    };
    // The last row is a state the toggles never make: it is shown as stored.
    const Case cases[] = {
        {"dust and traces off", false, false, false, false, false},
        {"traces off", true, false, true, true, false},
        {"traces on, light", true, true, true, true, true},
        {"traces on without dust", false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets a new game with its own empty store, so no setting leaks from one row
        // into the next; the fixture's own game goes unused here.
        OptionsGame game;
        game.playerData->setOptGraDustOnRoad(c.dust);
        game.playerData->setOptGraTraceOfTires(c.traces);
        game.playerData->setOptGraTraceOfTiresColorLight(c.light);
        // The settings were written behind the screen's back, so the page has to read them as it
        // opens.
        game.openOptions();
        game.openPage("graphicsBtn");
        EXPECT_EQ(game.toggle("tggDustOnRoad").isOn(), c.dust);
        EXPECT_EQ(game.toggle("tggTraceOfTires").isOn(), c.traces);
        EXPECT_FLOAT_EQ(game.slider().value(), c.light ? 1.0f : 0.0f);
        game.expectLooks(c.tracesUsable, c.sliderUsable);
        // Opening must not tidy the store up: in the last row traces stay stored as 1 although
        // dust is 0.
        EXPECT_EQ(game.store.getInt("optGraTraceOfTires", -1), c.traces ? 1 : 0);
        EXPECT_EQ(game.store.getInt("optGraDustOnRoad", -1), c.dust ? 1 : 0);
    }
}

TEST_F(OptionsScreen, AllSoundOffSilencesAtOnceAndTheBackButtonClimbsOnePageAtATime)
{
    openOptions();
    openPage("soundPageBtn");
    EXPECT_EQ(press("OptionsInterface/panel/pages/sound/tggSoundsAll"), "");
    EXPECT_EQ(audio.globalVolume(), 0.0f) << "in the same frame";
    EXPECT_EQ(store.getInt("optSoundSoundsAll", -1), 0);
    EXPECT_TRUE(shown("OptionsInterface/panel/pages/sound"));

    EXPECT_EQ(press("OptionsInterface/optionsBackBtn"), "");
    EXPECT_TRUE(shown("OptionsInterface/panel/pages/mainOptions"));
    EXPECT_FALSE(shown("OptionsInterface/panel/pages/sound"));
    // The same button now leaves the options altogether, because the main page is the top of the
    // climb.
    EXPECT_EQ(press("OptionsInterface/optionsBackBtn"), "");
    EXPECT_FALSE(shown("OptionsInterface"));
    EXPECT_TRUE(shown("MainMenuInterface"));

    // The menu's own sound rules read the same setting.
    screens.mainMenuMgr->checkSoundsAll();
    // The volume would be 1 here if the menu's check raised it without regard to the stored
    // option.
    EXPECT_EQ(audio.globalVolume(), 0.0f);
    // Opening the page a second time shows that the toggle's state comes from the setting and does
    // not fall back to on.
    openOptions();
    openPage("soundPageBtn");
    EXPECT_FALSE(
        at("OptionsInterface/panel/pages/sound/tggSoundsAll").get<platform::Toggle>()->isOn());
}

TEST_F(OptionsScreen, TheMusicToggleStoresItsKeyAndTellsTheMusic)
{
    std::vector<bool> heard;
    // Replaces the scene's listener, so this test hears the toggle directly. The lambda refers to
    // a local vector, so the toggle may be pressed only while the test body runs.
    screens.optionsInterfaceMgr->onMusicChanged = [&heard](bool on) { heard.push_back(on); };
    openOptions();
    openPage("soundPageBtn");
    EXPECT_EQ(press("OptionsInterface/panel/pages/sound/tggSoundMusic"), "");
    EXPECT_EQ(store.getInt("optSoundMusic", -1), 0);
    EXPECT_FALSE(playerData->getOptSoundMusic());
    // Comparing the whole list also proves that opening the page announced nothing and that one
    // press announced one change.
    EXPECT_EQ(heard, std::vector<bool>{false});
}

} // namespace
} // namespace screenscene
