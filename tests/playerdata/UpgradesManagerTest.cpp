/*
 * Buys engine and mass upgrades through UpgradesManager in a small scene with a memory store and a
 * silent audio device. A button press tests the level cap first and the money second; a purchase
 * then raises the level, takes the price, plays the jingle and reports to the level screen. The
 * tests read the outcome from the player data, the panel texts, the money text and two animator
 * flags. The fixture wires the objects together and runs one frame before a test body begins.
 */
#include "playerdata/UpgradesManager.hpp"

#include "devices/headless/NullAudioDevice.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/MemoryStore.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/PlayerData.hpp"
#include "playerdata/ProgressDataManager.hpp"
#include "scenery/AudioClipsManager.hpp"
#include "screens/LvlNrInterfaceManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using playerdata::PlayerData;
using playerdata::UpgradesManager;

/// The upgrade panel with its four texts, the level screen it reports to (money text and
/// animator) and the purchase sound, over a fresh store.
class UpgradePanel : public ::testing::Test {
  protected:
    UpgradePanel()
    {
        // The context gets its store and audio device before components are added, since
        // PlayerData is handed neither of them directly.
        context.store = &store;
        context.audio = &audio;
        platform::Object& holder = scene.root().addChild("playerData");
        data = &holder.add<PlayerData>();
        platform::Object& progressHolder = scene.root().addChild("ProgressData");
        progressHolder.add<playerdata::ProgressDataManager>().playerDataObj = &holder;

        platform::Object& levelScreen = scene.root().addChild("LvlNrInterface");
        animator = &levelScreen.add<platform::Animator>();
        auto& level = levelScreen.add<screens::LvlNrInterfaceManager>();
        level.animator = animator;
        level.playerDataObj = &holder;
        level.textMoneyObj = &levelScreen.addChild("textMoney");
        money = &level.textMoneyObj->add<platform::Text>();

        platform::Object& sounds = scene.root().addChild("AudioClips");
        auto& clips = sounds.add<scenery::AudioClipsManager>();
        jingle = &sounds.addChild("upgrade01").add<platform::AudioSource>();
        // The clip holds 8000 zero samples. It is silent but not empty, so the source has
        // something to play and isPlaying can turn true.
        jingle->setClip(platform::AudioClip::fromFloat("upgrade", 8000, std::vector<float>(8000)));
        clips.upgrade01 = jingle;

        platform::Object& panel = scene.root().addChild("upgrades");
        upgrades = &panel.add<UpgradesManager>();
        upgrades->progressDataObj = &progressHolder;
        // The panel receives a set of calls instead of the screen object, so its reports reach the
        // animator and money text set above.
        upgrades->levelScreen = level.levelScreenCalls();
        upgrades->audioClipsObj = &sounds;
        for (const char* name :
             {"textEngineLvl", "textEngineMoney", "textMassLvl", "textMassMoney"}) {
            platform::Object& text = panel.addChild(name);
            text.add<platform::Text>();
        }
        upgrades->textEngineLvlObj = panel.findChild("textEngineLvl");
        upgrades->textEngineMoneyObj = panel.findChild("textEngineMoney");
        upgrades->textMassLvlObj = panel.findChild("textMassLvl");
        upgrades->textMassMoneyObj = panel.findChild("textMassMoney");
        // The wiring has to be complete before this frame, as it is the first one the components
        // go through.
        scene.runFrame(1.0f / 60.0f);
    }

    // Reads the text through its scene path, so the name must be one of the four children added in
    // the constructor.
    std::string text(const char* name) const
    {
        return scene.find(std::string("upgrades/") + name)->get<platform::Text>()->text();
    }
    void setMoney(std::int32_t amount)
    {
        // addMoney adds to the balance, so it is emptied first to make the amount exact. Only the
        // data changes; the texts on the panel are not refreshed here.
        data->takeMoney(data->getMoney());
        data->addMoney(amount);
    }

    platform::MemoryStore store;
    platform::NullAudioDevice audio;
    platform::EngineContext context;
    // Built from the context and declared after the store, device and context, so it is destroyed
    // before them. The pointers that follow refer to objects the scene owns.
    platform::Scene scene{context};
    PlayerData* data = nullptr;
    platform::Animator* animator = nullptr;
    platform::Text* money = nullptr;
    platform::AudioSource* jingle = nullptr;
    UpgradesManager* upgrades = nullptr;
};

TEST_F(UpgradePanel, ANewGameOffersBothFirstStepsAtTheSamePrice)
{
    upgrades->refreshTextUpgrades();
    EXPECT_EQ(text("textEngineLvl"), "1");
    EXPECT_EQ(text("textEngineMoney"), "225");
    EXPECT_EQ(text("textMassLvl"), "1");
    EXPECT_EQ(text("textMassMoney"), "225");
}

TEST_F(UpgradePanel, ExactlyEnoughMoneyBuysAStep)
{
    // 225 is exactly the first price, which shows that the comparison lets an equal amount through
    // and leaves a balance of 0.
    setMoney(225);
    upgrades->buttonUpgradeEngine();

    EXPECT_EQ(data->getEnginePowerLvl(), 2);
    EXPECT_EQ(data->getMoney(), 0);
    EXPECT_EQ(text("textEngineLvl"), "2");
    // The prices in these tests fit 225 * n * (n + 1) / 2 for level n: 225 at 1, 675 at 2, 73125
    // at 25 and 104625 at 30.
    EXPECT_EQ(text("textEngineMoney"), "675");
    EXPECT_EQ(money->text(), "0");
    EXPECT_TRUE(jingle->isPlaying());
    EXPECT_TRUE(animator->getBool("upgradeBumniFL"));
    EXPECT_FALSE(animator->getBool("moneyNoEnoughFL"));
}

TEST_F(UpgradePanel, TooLittleMoneyOnlyWarns)
{
    // One short of the price. Both buttons raise the same moneyNoEnoughFL, so only the two log
    // lines show that each of them refused.
    setMoney(224);
    platform::LogCapture log;
    upgrades->buttonUpgradeMass();
    upgrades->buttonUpgradeEngine();

    EXPECT_TRUE(log.contains("NO ENOUGH MONEY FOR MASS UPGRADE"));
    EXPECT_TRUE(log.contains("NO ENOUGH MONEY FOR ENGINE UPGRADE"));
    EXPECT_TRUE(animator->getBool("moneyNoEnoughFL"));
    EXPECT_EQ(data->getEnginePowerLvl(), 1);
    EXPECT_EQ(data->getMassLvl(), 1);
    EXPECT_EQ(data->getMoney(), 224);
    EXPECT_FALSE(jingle->isPlaying());
    EXPECT_FALSE(animator->getBool("upgradeBumniFL"));
}

TEST_F(UpgradePanel, TheLastEngineStepLeadsToMaxAndThenTheButtonOnlyLogs)
{
    data->setEnginePowerLvlLvl(30);
    // Enough for the step from 30 to 31 at 104625, with 95375 left over.
    setMoney(200000);
    upgrades->buttonUpgradeEngine();
    EXPECT_EQ(data->getEnginePowerLvl(), 31);
    EXPECT_EQ(data->getMoney(), 200000 - 104625);
    // The two trailing spaces are part of the text and the comparison is exact.
    EXPECT_EQ(text("textEngineMoney"), "max  ");
    EXPECT_EQ(text("textEngineLvl"), "31");

    // The purchase left the jingle playing and the flag raised. Both are reset so that the second
    // press would be noticed if it set them again.
    jingle->stop();
    animator->setBool("upgradeBumniFL", false);
    platform::LogCapture log;
    upgrades->buttonUpgradeEngine();
    EXPECT_TRUE(log.contains("max engine level..."));
    EXPECT_EQ(data->getEnginePowerLvl(), 31);
    EXPECT_EQ(data->getMoney(), 200000 - 104625);
    EXPECT_FALSE(jingle->isPlaying());
    EXPECT_FALSE(animator->getBool("upgradeBumniFL"));
}

TEST_F(UpgradePanel, MassStopsOneStepEarlierAndTheCapComesBeforeTheMoney)
{
    data->setMassLvl(25);
    // The level was set on the data and not through a button, so the panel is refreshed by hand
    // before its texts are read.
    upgrades->refreshTextUpgrades();
    EXPECT_EQ(text("textMassMoney"), "73125");

    data->setMassLvl(26);
    upgrades->refreshTextUpgrades();
    EXPECT_EQ(text("textMassMoney"), "max  ");
    EXPECT_EQ(text("textMassLvl"), "26");

    platform::LogCapture log;
    // The balance is still 0 in this fresh store, so testing the money before the cap would log
    // the warning and raise its flag.
    upgrades->buttonUpgradeMass();
    EXPECT_TRUE(log.contains("max mass level..."));
    EXPECT_FALSE(log.contains("NO ENOUGH MONEY FOR MASS UPGRADE"));
    EXPECT_FALSE(animator->getBool("moneyNoEnoughFL"));
    EXPECT_EQ(data->getMassLvl(), 26);
}

} // namespace
