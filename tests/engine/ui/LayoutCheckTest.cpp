/*
 * A correct little screen is changed one thing at a time, and the texts returned by
 * layoutProblems() are compared with the one problem, or none, that the change should cause. The
 * fixture places two buttons and a caption on a canvas and supplies its own text-width function,
 * so the expected numbers do not depend on a font. The tests cover overlapping buttons, buttons
 * across the frame's edge, covered or switched-off controls, and texts too big for their boxes.
 */
#include "engine/ui/LayoutCheck.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Button;
using platform::Canvas;
using platform::EngineContext;
using platform::Object;
using platform::Scene;
using platform::Text;
using platform::Vec2;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A small screen: a canvas with a back button, a play button under it and a caption, laid out
/// right; each case moves one thing.
struct SmallScreen : ::testing::Test {
    EngineContext context;
    Scene scene{context};
    // The order of these members matters: button() and text() add to this object, so it must be
    // bound before the controls below are initialised.
    Object& screen = scene.root().addChild("screen");
    Canvas& canvas = screen.add<Canvas>();
    Button& back = button("backBtn", {-280.0f, 560.0f}, {120.0f, 120.0f});
    Button& play = button("playBtn", {0.0f, -520.0f}, {160.0f, 160.0f});
    // The box spans y -630..-590 and so reaches slightly over the play button, whose lower edge is
    // at -600. That is no problem to report, as only buttons are checked for overlap.
    Text& caption = text("caption", "PLAY", {0.0f, -640.0f + 30.0f});
    /// Texts measure ten units a character, as a stand-in for the renderer's font.
    platform::DrawnTextWidth width = [](const Text& t) {
        return 10.0f * static_cast<float>(t.text().size());
    };

    Button& button(const std::string& name, Vec2 at, Vec2 size)
    {
        Object& o = screen.addChild(name);
        o.setLocalPosition({at.x, at.y, 0.0f});
        auto& b = o.add<Button>();
        b.setSize(size);
        return b;
    }
    Text& text(const std::string& name, const std::string& words, Vec2 at)
    {
        Object& o = screen.addChild(name);
        o.setLocalPosition({at.x, at.y, 0.0f});
        auto& t = o.add<Text>();
        t.setText(words);
        // One line of size 30 fits the box of 40, and a second line makes it 60, too high.
        t.setFontSize(30);
        t.setSize({100.0f, 40.0f});
        return t;
    }
};

TEST_F(SmallScreen, LaidOutRightItHasNothingToSay)
{
    EXPECT_THAT(platform::layoutProblems(scene, width), IsEmpty());
}

TEST_F(SmallScreen, AButtonMovedOverAnotherNamesBoth)
{
    // The play button now spans x -320..-160, y 420..580 and the back button x -340..-220, y
    // 500..620, so they share 100 x 80 units. The pair is reported once, not once for each button.
    play.object().setLocalPosition({-240.0f, 500.0f, 0.0f});
    EXPECT_THAT(platform::layoutProblems(scene, width),
                ElementsAre(AllOf(HasSubstr("screen/backBtn"), HasSubstr("overlaps"),
                                  HasSubstr("screen/playBtn"))));
}

TEST_F(SmallScreen, AButtonHalfOffTheFrameIsNamedButOneParkedWhollyOffIsOutOfReach)
{
    // The button spans x 260..420 while the frame ends at 360, so 60 units of it stick out.
    play.object().setLocalPosition({340.0f, 0.0f, 0.0f});
    EXPECT_THAT(platform::layoutProblems(scene, width),
                ElementsAre(AllOf(HasSubstr("screen/playBtn"), HasSubstr("outside"))));
    play.object().setLocalPosition({-1000.0f, 0.0f, 0.0f});
    EXPECT_THAT(platform::layoutProblems(scene, width), IsEmpty());
}

TEST_F(SmallScreen, WhatCannotBeTouchedCannotOverlap)
{
    play.object().setLocalPosition({-240.0f, 500.0f, 0.0f});
    // The unary plus turns each lambda into a plain function pointer. Lambdas have different
    // types, and the list needs a single one.
    for (const auto& hide : {+[](Button& b) { b.setInteractable(false); },
                             +[](Button& b) { b.object().setActive(false); },
                             +[](Button& b) {
                                 b.object().setLocalScale({0.0f, 0.0f, 1.0f});
                             }}) {
        hide(play);
        EXPECT_THAT(platform::layoutProblems(scene, width), IsEmpty());
        // All three switches are put back after each round, so that the next way of hiding is
        // tested on its own.
        play.setInteractable(true);
        play.object().setActive(true);
        play.object().setLocalScale({1.0f, 1.0f, 1.0f});
    }
    // A screen opened over this one covers both: neither can be touched.
    Object& over = scene.root().addChild("over");
    over.add<Canvas>().setSortingOrder(5);
    over.addChild("backdrop").add<platform::Image>().setSize(Canvas::size);
    EXPECT_THAT(platform::layoutProblems(scene, width), IsEmpty());
    // Unless it leaves a part of them in view.
    over.find("backdrop")->get<platform::Image>()->setSize({720.0f, 600.0f});
    // The smaller backdrop spans y -300..300. Both buttons lie above that, so their overlap can be
    // touched again and is reported.
    EXPECT_THAT(platform::layoutProblems(scene, width), ElementsAre(HasSubstr("overlaps")));
}

TEST_F(SmallScreen, ATextWiderOrTallerThanItsBoxIsNamedWithItsWords)
{
    // Eleven characters at ten units each are 110, against a box of 100.
    caption.setText("PLAY NOW!!!");
    EXPECT_THAT(platform::layoutProblems(scene, width),
                ElementsAre(AllOf(HasSubstr("screen/caption"), HasSubstr("PLAY NOW!!!"),
                                  HasSubstr("110 wide in a box 100 wide"))));
    // The width function counts the line break too and gives 80, which still fits, so only the
    // height is reported.
    caption.setText("PLAY\nNOW");
    EXPECT_THAT(platform::layoutProblems(scene, width),
                ElementsAre(HasSubstr("60 high in a box 40 high")));
    // The text is still too high for its box, but with alpha 0 nobody sees it and it is passed
    // over.
    caption.setColor({1.0f, 1.0f, 1.0f, 0.0f});
    EXPECT_THAT(platform::layoutProblems(scene, width), IsEmpty()) << "an unseen text";
}

} // namespace
