/*
 * Checks the shuffling and turning of the big banana pictures that cover a transition. The fixture
 * wires the manager by hand to a sheet of blank named sprites, an animator and a layer of eight
 * images, then runs one frame so the manager can collect the images and their pictures. The tests
 * then call the manager directly and read back picture names, the layer's rotation, the animator's
 * flag and whether the object is active.
 */
#include "SceneryTestSheets.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Image.hpp"
#include "scenery/TransitionBananasManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using scenery::TransitionBananasManager;

class BigBananas : public ::testing::Test {
  protected:
    void SetUp() override
    {
        context.random.seed(21);
        // One sprite for each name the manager lists; the shuffle test compares the pictures shown
        // with that list.
        sheet = scenerytest::sheetOf("big", {"bigBlue", "bigBrown", "bigDark", "bigDarkBrown",
                                             "bigGreen", "bigRed", "bigViolet", "bigYellow"});
        platform::Object& holder = scene.root().addChild("TransitionBananas");
        animator = &holder.add<platform::Animator>();
        transition = &holder.add<TransitionBananasManager>();
        layer = &holder.addChild("bigBananas");
        for (int i = 0; i < 8; ++i) {
            layer->addChild("bigBanana" + std::to_string(i + 1)).add<platform::Image>();
        }
        // These links must be set before the first frame below, in which the manager starts.
        transition->bigBananasAtlas = sheet.get();
        transition->bigBananasObj = layer;
        transition->animator = animator;
        scene.runFrame(1.0f / 60.0f);
    }

    std::vector<std::string> pictures() const
    {
        std::vector<std::string> names;
        // Reads each image's sprite without a null check, so it is valid only once the first frame
        // has dealt the pictures.
        for (const platform::Image* image : transition->getBigBananasRendererArr()) {
            names.push_back(image->sprite()->name());
        }
        return names;
    }

    platform::EngineContext context;
    platform::Scene scene{context};
    std::unique_ptr<platform::SpriteSheet> sheet;
    platform::Animator* animator = nullptr;
    TransitionBananasManager* transition = nullptr;
    platform::Object* layer = nullptr;
};

TEST_F(BigBananas, EveryShuffleKeepsEachPictureOnSomeChildAndMovesTheLastOne)
{
    std::vector<std::string> all(TransitionBananasManager::bigBananasSpriteNames.begin(),
                                 TransitionBananasManager::bigBananasSpriteNames.end());
    std::sort(all.begin(), all.end());
    ASSERT_EQ(transition->getBigBananasRendererArr().size(), 8u);
    for (int shuffle = 0; shuffle < 200; ++shuffle) {
        const std::vector<std::string> before = pictures();
        transition->mixBananasSprites();
        std::vector<std::string> after = pictures();
        // The last child is never a partner, so its own turn always swaps its picture away.
        EXPECT_NE(after.back(), before.back()) << "shuffle " << shuffle;
        // Sorting loses the order of the children, so it has to come after the look at the last
        // one. Equal sorted lists mean no picture was lost or doubled.
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, all) << "shuffle " << shuffle;
    }
}

TEST_F(BigBananas, EachPlayTurnsTheLayerByWholeDegreesAndEndsHidden)
{
    transition->animatorEndBigBananaTransistor();
    EXPECT_FALSE(transition->object().activeSelf());
    float turned = 0.0f;
    bool changedPictures = false;
    for (int play = 0; play < 20; ++play) {
        const std::vector<std::string> before = pictures();
        transition->animatorStartBigBananaTransistor();
        EXPECT_TRUE(transition->object().activeSelf());
        EXPECT_TRUE(animator->getBool("bigBananasTransitionFL"));
        // The layer's rotation adds up from play to play without wrapping at 360, so the
        // difference is this play's turn alone. Twenty turns reach at most 20 * 359 = 7180, which
        // a float holds exactly, so the whole-degree check needs no tolerance.
        const float turn = layer->localRotation() - turned;
        EXPECT_GE(turn, 0.0f);
        EXPECT_LE(turn, 359.0f);
        EXPECT_EQ(turn, std::round(turn));
        turned = layer->localRotation();
        changedPictures = changedPictures || pictures() != before;
        // No frame runs in this loop, so the test ends the transition itself.
        transition->animatorEndBigBananaTransistor();
        EXPECT_FALSE(animator->getBool("bigBananasTransitionFL"));
        EXPECT_FALSE(transition->object().activeSelf());
    }
    EXPECT_TRUE(changedPictures);
}

} // namespace
