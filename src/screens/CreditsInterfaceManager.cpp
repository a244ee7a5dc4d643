/*
 * Moves the credits screen in and out with two animator clips and counts taps while it is open.
 * The covering object is on while a clip runs and goes off in that clip's end handler, which also
 * clears the flag that started the clip. Closing ends by starting the main menu.
 */
#include "screens/CreditsInterfaceManager.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/References.hpp"
#include "screens/MainMenuManager.hpp"
#include "screens/ObjectLinks.hpp"

namespace screens {

namespace {

/// Taps in one visit that reveal the hidden object.
constexpr std::int32_t tapsToReveal = 7;

} // namespace

CreditsInterfaceManager::CreditsInterfaceManager()
{
    expose("animatorShowEnd", [this] { animatorShowEnd(); });
    expose("animatorHideEnd", [this] { animatorHideEnd(); });
}

void CreditsInterfaceManager::animatorShowStart()
{
    object().setActive(true);
    setActive(topGroundObj, true);
    if (animator != nullptr) {
        animator->setBool("showFL", true);
    }
    // Only the count starts again; an object already revealed is not hidden here.
    btnOnOtherOptionCountClick = 0;
}

void CreditsInterfaceManager::animatorShowEnd()
{
    setActive(topGroundObj, false);
    if (animator != nullptr) {
        animator->setBool("showFL", false);
    }
}

void CreditsInterfaceManager::animatorHideStart()
{
    setActive(topGroundObj, true);
    if (animator != nullptr) {
        animator->setBool("hideFL", true);
    }
}

void CreditsInterfaceManager::animatorHideEnd()
{
    setActive(topGroundObj, false);
    object().setActive(false);
    if (animator != nullptr) {
        animator->setBool("hideFL", false);
    }
    if (auto* menu = componentOf<MainMenuManager>(MainMenuObj)) {
        menu->animatorStartShowMenu();
    }
}

void CreditsInterfaceManager::btnOnOtherOptionClick()
{
    btnOnOtherOptionCountClick += 1;
    // Taps 1 to 6 only count; from the 7th on, each tap switches the object on, again if need be.
    if (btnOnOtherOptionCountClick >= tapsToReveal) {
        setActive(btnOnOtherOptionObj, true);
    }
}

void CreditsInterfaceManager::references(platform::References& refs) const
{
    refs.required("animator", animator);
    refs.required("topGroundObj", topGroundObj);
    refs.required("MainMenuObj", MainMenuObj);
    // The options' upgrade reset, which the seventh tap reveals.
    refs.required("btnOnOtherOptionObj", btnOnOtherOptionObj);
}

} // namespace screens
