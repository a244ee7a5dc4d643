/*
 * Runs a one-time overlay: tutorialSetOn turns the object on and starts a delay, after which
 * delayShowTotorial stops game time and shows page 1 with lines picked by track. The page buttons
 * then lead to page 2 and to tutorialSetOff, which hides everything and lets time run. The
 * object's own active flag doubles as the pending state.
 */
#include "screens/TutorialInterfaceManager.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "screens/ObjectLinks.hpp"

namespace screens {

namespace {

/// Seconds of game time between the level load and the tutorial, so the race screen is in.
constexpr float showDelay = 1.0f;

void write(platform::Object* holder, const std::string& value)
{
    if (auto* text = componentOf<platform::Text>(holder)) {
        text->setText(value);
    }
}

} // namespace

void TutorialInterfaceManager::tutorialSetOn(std::int32_t _nrTrack)
{
    if (!showTutorialFL) {
        return;
    }
    object().setActive(true);
    scene().startSequence(*this, {{showDelay, [this, _nrTrack] { delayShowTotorial(_nrTrack); }}});
    // Lowered as soon as the delay is started, so a later call does nothing even if the pages
    // never came up.
    showTutorialFL = false;
}

bool TutorialInterfaceManager::tutorialPending() const
{
    return object().activeSelf();
}

void TutorialInterfaceManager::delayShowTotorial(std::int32_t _nrTrack)
{
    // Time stops only here, since the delay is counted in game time and would not end at scale 0.
    scene().time().timeScale = 0.0f;
    setActive(backgroundObj, true);
    setActive(page1Obj, true);
    setActive(page2Obj, false);
    setTextTutorial(_nrTrack);
}

void TutorialInterfaceManager::setTextTutorial(std::int32_t _nrTrack)
{
    switch (_nrTrack) {
    case 2:
        setTxtOn1Page("banana contains\nvitamins A, C, E, K and B", "eat banana every day");
        break;
    case 1:
        setTxtOn1Page("Tap Fast = Drive Straight", "Drive Straight = Fast Speed");
        break;
    // Track 0 lands here, as does any number other than 1 and 2.
    default:
        setTxtOn1Page("TOUCH & HOLD = turn left", "NOT TOUCH = turn right");
        break;
    }
}

void TutorialInterfaceManager::setTxtOn1Page(const std::string& _txtLine1,
                                             const std::string& _txtLine2)
{
    write(txtPage1Line1Obj, _txtLine1);
    write(txtPage1Line2Obj, _txtLine2);
}

void TutorialInterfaceManager::tutorialChangePage1toPage2()
{
    setActive(page1Obj, false);
    setActive(page2Obj, true);
}

void TutorialInterfaceManager::tutorialSetOff()
{
    setActive(backgroundObj, false);
    setActive(page1Obj, false);
    setActive(page2Obj, false);
    object().setActive(false);
    // The scale goes to a fixed 1, not to the value it had before the freeze.
    scene().time().timeScale = 1.0f;
}

void TutorialInterfaceManager::references(platform::References& refs) const
{
    refs.required("backgroundObj", backgroundObj);
    refs.required("page1Obj", page1Obj);
    refs.required("page2Obj", page2Obj);
    refs.required("txtPage1Line1Obj", txtPage1Line1Obj);
    refs.required("txtPage1Line2Obj", txtPage1Line2Obj);
}

} // namespace screens
