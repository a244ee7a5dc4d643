/*
 * Looks an award number up in a fixed table and runs one animator clip to show the award and
 * another to close it. The table row gives the tint, title and cup, while the banana is worked out
 * from the level just passed. Control then waits on the clips: the end of the first makes the
 * button pressable, and the end of the second opens the next screen and switches this one off. A
 * flag, cleared on closing, picks between the trophy map and the level screen.
 */
#include "screens/AnimationInformationInterfaceManager.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "scenery/BananasTypes.hpp"
#include "screens/LvlNrInterfaceManager.hpp"
#include "screens/ObjectLinks.hpp"
#include "screens/TrophyMapInterfaceManager.hpp"

#include <string>

namespace screens {

namespace {

/// The tint takes each channel over 256, so 255 gives 0.99609375.
constexpr float tintStep = 0.00390625f;

/// The tint, picture and title of one award.
struct Award {
    std::int32_t nrMaxLvl;
    int r, g, b;
    /// The cup's sprite, for the three cups only.
    const char* cup;
    const char* title;
};

// Shared by the first six rows and by setColorAndBanana, so a competitor's title reads the same
// when that method is called on its own.
constexpr const char* newCompetitor = "New Competitor arrived!";

constexpr Award awards[] = {
    {11, 255, 0, 10, nullptr, newCompetitor},
    {21, 255, 225, 0, nullptr, newCompetitor},
    {31, 93, 203, 198, nullptr, newCompetitor},
    {41, 176, 76, 0, nullptr, newCompetitor},
    {51, 235, 0, 255, nullptr, newCompetitor},
    {61, 255, 255, 255, nullptr, newCompetitor},
    {71, 255, 116, 0, "cupBronze", "Bronze Banana Cup\nis yours!"},
    {81, 255, 255, 255, "cupSilver", "Silver Banana Cup\nis yours!"},
    {91, 253, 215, 29, "cupGold", "Gold Banana Cup\nis yours!"},
    {101, 255, 255, 0, nullptr, "YOU ARE\nBanana Racer King!"},
};

/// The award for the number, or nullptr outside the table.
const Award* awardFor(std::int32_t nrMaxLvl)
{
    // Only an exact match counts: 21 finds the second row, while 20, 22 or 111 give nullptr. The
    // pointer is into the constant table and stays valid.
    for (const Award& award : awards) {
        if (award.nrMaxLvl == nrMaxLvl) {
            return &award;
        }
    }
    return nullptr;
}

/// Gives every image on the object, and on each of its children, the tint.
void tintChildren(platform::Object* holder, platform::Color tint)
{
    if (holder == nullptr) {
        return;
    }
    // Only images on the direct children change; the holder's own image is passed over, unlike in
    // tint below.
    for (const auto& child : holder->children()) {
        if (auto* image = child->get<platform::Image>()) {
            image->setColor(tint);
        }
    }
}

void tint(platform::Object* holder, platform::Color tint)
{
    if (auto* image = componentOf<platform::Image>(holder)) {
        image->setColor(tint);
    }
}

} // namespace

AnimationInformationInterfaceManager::AnimationInformationInterfaceManager()
{
    // The clips reach these handlers by name, so the strings must match the ones the clips use.
    expose("animatorNewCompetitorShowEnd", [this] { animatorNewCompetitorShowEnd(); });
    expose("animatorAnimationInformationInterfaceHideEnd",
           [this] { animatorAnimationInformationInterfaceHideEnd(); });
}

void AnimationInformationInterfaceManager::showAnmiationInformation(std::int32_t _nrMaxLvl,
                                                                    bool _trophyMapFL)
{
    // Stored before the call below, which for an unknown number closes the screen straight away
    // and reads the flag there.
    trophyMapFL = _trophyMapFL;
    showAnmiationInformation(_nrMaxLvl);
}

void AnimationInformationInterfaceManager::showAnmiationInformation(std::int32_t _nrMaxLvl)
{
    const Award* award = awardFor(_nrMaxLvl);
    if (award == nullptr) {
        // Nothing to show: hand over at once to where closing would lead.
        animatorAnimationInformationInterfaceHideEnd();
        return;
    }
    // The picture depends on the level passed, one below the award number: 11 gives 10, 71 gives
    // 70 and 101 gives 100.
    setColorAndBanana(award->r, award->g, award->b, _nrMaxLvl - 1);
    if (award->cup != nullptr) {
        auto* cup = componentOf<platform::Image>(cupImgObj);
        if (cup != nullptr && cupsAnimInfInt != nullptr) {
            cup->setSprite(cupsAnimInfInt->find(award->cup));
        }
    }
    setTitle(award->title);
    animatorNewCompetitorShowStart();
}

void AnimationInformationInterfaceManager::setColorAndBanana(int _r, int _g, int _b,
                                                             std::int32_t _tmpLvl)
{
    // Opaque, with each channel scaled on its own: 176, 76, 0 becomes 0.6875, 0.296875, 0.
    const platform::Color colour{static_cast<float>(_r) * tintStep,
                                 static_cast<float>(_g) * tintStep,
                                 static_cast<float>(_b) * tintStep, 1.0f};
    tint(imgBckrDotObj, colour);
    tint(imgSplashObj, colour);
    if (_tmpLvl < 70) {
        setActive(imgBigBananaObj, true);
        setActive(cupsObj, false);
        setActive(cupBumniObj, false);
        setActiveBckrImgAnimation(true);
        auto* banana = componentOf<platform::Image>(imgBigBananaObj);
        // Integer division picks the colour: level 10 gives 1 + 1 = 2 and level 60 gives 7. The
        // bounds test below leaves the old sprite in place if there is no such entry.
        const std::size_t type = static_cast<std::size_t>(_tmpLvl / 10 + 1);
        if (banana != nullptr && bigBananasAnimInfInt != nullptr &&
            type < scenery::BananasTypes::bananas.size()) {
            banana->setSprite(bigBananasAnimInfInt->find(
                "big" + std::string(scenery::BananasTypes::bananas[type])));
        }
        setTitle(newCompetitor);
    } else {
        setActive(imgBigBananaObj, false);
        // From the table, 70, 80 and 90 show the cup group and 100 shows the final picture;
        // exactly one of the two is switched on.
        const bool cup = _tmpLvl < 100;
        setActive(cupsObj, cup);
        setActive(cupBumniObj, !cup);
        // With the backdrop off, the colour set above stays on hidden pictures; the next
        // competitor or cup switches them on again with its own tint.
        setActiveBckrImgAnimation(cup);
    }
    tintChildren(imgStripesObj, colour);
    tintChildren(imgDotsObj, colour);
}

void AnimationInformationInterfaceManager::setActiveBckrImgAnimation(bool _flag)
{
    setActive(imgBckrDotObj, _flag);
    setActive(imgSplashObj, _flag);
    setActive(imgDotsObj, _flag);
    setActive(imgStripesObj, _flag);
}

void AnimationInformationInterfaceManager::animatorNewCompetitorShowStart()
{
    // Stays off until the clip's end handler runs, so the screen can't be closed halfway through
    // the show.
    setButtonInteractable(false);
    // The sting is tried first; if it is not set or answers false, the sound plays instead, never
    // both.
    if (!(playSting && playSting()) && awardSound != nullptr) {
        awardSound->play();
    }
    if (animator != nullptr) {
        // A replay from the trophy map starts the clip again from its first frame.
        animator->setBool("animInfoInteHideFL", false);
        animator->setBool("newCompetitorShowFL", false);
        animator->setBool("newCompetitorShowFL", true);
    }
}

void AnimationInformationInterfaceManager::animatorNewCompetitorShowEnd()
{
    if (animator != nullptr) {
        animator->setBool("newCompetitorShowFL", false);
    }
    setButtonInteractable(true);
}

void AnimationInformationInterfaceManager::pressButtonMenu()
{
    animatorAnimationInformationInterfaceHideStart();
    // A second press during the closing clip is shut out; the end of the next show turns the
    // button on again.
    setButtonInteractable(false);
}

void AnimationInformationInterfaceManager::animatorAnimationInformationInterfaceHideStart()
{
    if (animator != nullptr) {
        animator->setBool("animInfoInteHideFL", true);
    }
}

void AnimationInformationInterfaceManager::animatorAnimationInformationInterfaceHideEnd()
{
    if (animator != nullptr) {
        animator->setBool("animInfoInteHideFL", false);
    }
    if (awardSound != nullptr) {
        awardSound->stop();
    }
    if (trophyMapFL) {
        // Cleared before the map opens, so an award after the next race closes to the level screen
        // unless the map is asked for again.
        trophyMapFL = false;
        if (auto* map = componentOf<TrophyMapInterfaceManager>(trophyMapInterfaceObj)) {
            map->animatorShowStart();
        }
    } else {
        startLvlNrInterface();
    }
    // Comes last, once the next screen has been started.
    object().setActive(false);
}

void AnimationInformationInterfaceManager::startLvlNrInterface()
{
    setActive(lvlNrInterfaceObj, true);
    if (auto* level = componentOf<LvlNrInterfaceManager>(lvlNrInterfaceObj)) {
        level->animatorStartShow();
    }
}

void AnimationInformationInterfaceManager::setTitle(const char* title)
{
    if (auto* text = componentOf<platform::Text>(txtNewCompetitorObj)) {
        text->setText(title);
    }
}

void AnimationInformationInterfaceManager::setButtonInteractable(bool on)
{
    if (auto* button = componentOf<platform::Button>(buttonObj)) {
        button->setInteractable(on);
    }
}

void AnimationInformationInterfaceManager::references(platform::References& refs) const
{
    refs.required("animator", animator);
    refs.required("lvlNrInterfaceObj", lvlNrInterfaceObj);
    refs.required("trophyMapInterfaceObj", trophyMapInterfaceObj);
    refs.required("imgBckrDotObj", imgBckrDotObj);
    refs.required("imgSplashObj", imgSplashObj);
    refs.required("imgBigBananaObj", imgBigBananaObj);
    refs.required("imgStripesObj", imgStripesObj);
    refs.required("imgDotsObj", imgDotsObj);
    refs.required("cupsObj", cupsObj);
    refs.required("cupImgObj", cupImgObj);
    refs.required("cupBumniObj", cupBumniObj);
    refs.required("txtNewCompetitorObj", txtNewCompetitorObj);
    refs.required("bigBananasAnimInfInt", bigBananasAnimInfInt);
    refs.required("cupsAnimInfInt", cupsAnimInfInt);
    refs.required("buttonObj", buttonObj);
    // A scene without synthesised sounds plays the award silently.
    refs.optional("awardSound", awardSound);
}

} // namespace screens
