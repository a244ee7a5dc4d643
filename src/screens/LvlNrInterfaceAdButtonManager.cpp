/*
 * Runs the tab as a small loop of animator bools and two tap flags. checkAdReady either raises
 * show1FL or parks the tab; tapBtn opens it on the first tap and plays the video on the second.
 * Once fully open, the tab starts a timed sequence that raises hide2FL, and the end of that slide
 * clears everything and calls checkAdReady, so the loop starts over.
 */
#include "screens/LvlNrInterfaceAdButtonManager.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "race/AdvManager.hpp"
#include "race/GameMngr.hpp"
#include "screens/LvlNrInterfaceManager.hpp"

#include <string>

namespace screens {

namespace {

/// Where a tab waits while no video is ready.
constexpr float outOfSightX = -1000.0f;

} // namespace

// Registers each animator handler under a string; the string has to stay as it is when a method is
// renamed, unless its callers change too.
LvlNrInterfaceAdButtonManager::LvlNrInterfaceAdButtonManager()
{
    expose("animatorStartShow1", [this] { animatorStartShow1(); });
    expose("animatorEndShow1", [this] { animatorEndShow1(); });
    expose("animatorStartShowAll", [this] { animatorStartShowAll(); });
    expose("animatorEndShowAll", [this] { animatorEndShowAll(); });
    expose("animatorStartHide2", [this] { animatorStartHide2(); });
    expose("animatorEndHide2", [this] { animatorEndHide2(); });
}

void LvlNrInterfaceAdButtonManager::start()
{
    // Called only to fill adMnr early; the result is not needed here.
    advMgr();
    checkAdReady();
    setTxtHwMn();
}

// A failed lookup leaves adMnr null, so the next call tries again; a found manager is kept.
race::AdvManager* LvlNrInterfaceAdButtonManager::advMgr()
{
    // The level screen calls in as it first shows, before this component has started.
    if (adMnr == nullptr && gameMgrObj != nullptr) {
        if (auto* races = gameMgrObj->get<race::GameMngr>()) {
            adMnr = races->getAdvMgr();
        }
    }
    return adMnr;
}

void LvlNrInterfaceAdButtonManager::setFlag(const char* name, bool on)
{
    if (animator != nullptr) {
        animator->setBool(name, on);
    }
}

void LvlNrInterfaceAdButtonManager::checkAdReady()
{
    race::AdvManager* ads = advMgr();
    if (ads != nullptr && ads->checkAdReady()) {
        // Raising the bool does not move the tab back from its parked x; that is left to the
        // animation.
        setFlag("show1FL", true);
        return;
    }
    endHide();
}

void LvlNrInterfaceAdButtonManager::endHide()
{
    platform::Vec3 p = object().localPosition();
    p.x = outOfSightX;
    object().setLocalPosition(p);
}

void LvlNrInterfaceAdButtonManager::setTxtHwMn()
{
    if (txtHwMn == nullptr && txtHwMnObj != nullptr) {
        txtHwMn = txtHwMnObj->get<platform::Text>();
    }
    auto* races = gameMgrObj != nullptr ? gameMgrObj->get<race::GameMngr>() : nullptr;
    if (txtHwMn != nullptr && races != nullptr) {
        // The price is read on each call, while the text component is kept: a price of 500 gives
        // "+500$".
        txtHwMn->setText("+" + std::to_string(races->getAdvPriceSmall()) + "$");
    }
}

void LvlNrInterfaceAdButtonManager::refresh()
{
    setTxtHwMn();
    checkAdReady();
}

void LvlNrInterfaceAdButtonManager::setBool(bool _FL)
{
    tap1th = _FL;
    tap2th = _FL;
}

void LvlNrInterfaceAdButtonManager::MoveSideX(float _x)
{
    platform::Log::line("MoveSideX...");
    platform::Vec3 p = object().localPosition();
    p.x += _x;
    object().setLocalPosition(p);
}

void LvlNrInterfaceAdButtonManager::tapBtn()
{
    if (tap2th) {
        return;
    }
    if (!tap1th) {
        // A tab still coming into view stops where it is, so its arrival cannot pull the
        // opened tab back or clear the tap.
        setFlag("show1FL", false);
        setFlag("showAllFL", true);
        tap1th = true;
        return;
    }
    // Within this method tap2th is true only until setBool(false) below, so a tap arriving while
    // the video is being started is ignored.
    tap2th = true;
    if (moveSideXcourotine) {
        // Without this the pending slide-back would still raise hide2FL after this tap has already
        // closed the tab.
        scene().stopSequences(*this);
        moveSideXcourotine = false;
    }
    if (race::AdvManager* ads = advMgr()) {
        auto* level = lvlNrInterfaceObj != nullptr ? lvlNrInterfaceObj->get<LvlNrInterfaceManager>()
                                                   : nullptr;
        // The callback holds the level screen's pointer and not this tab, so the level screen has
        // to exist still when the callback runs.
        ads->playAdLvlNrInterfaceBtn([level] {
            if (level != nullptr) {
                level->refreshTextMoney();
            }
        });
    }
    // With the default of 95, a local x of 40 becomes -55.
    MoveSideX(-moveSideX);
    setBool(false);
    setFlag("show1FL", true);
    setFlag("showAllFL", false);
}

void LvlNrInterfaceAdButtonManager::animatorStartShow1()
{
    setFlag("show1FL", true);
}

void LvlNrInterfaceAdButtonManager::animatorEndShow1()
{
    // The tab is only peeking in now, so the next tap must count as a first one.
    setBool(false);
    setFlag("show1FL", false);
}

void LvlNrInterfaceAdButtonManager::animatorStartShowAll()
{
    setFlag("showAllFL", true);
}

void LvlNrInterfaceAdButtonManager::animatorEndShowAll()
{
    // Set before the sequence starts, so that tapBtn knows there is one to stop.
    moveSideXcourotine = true;
    scene().startSequence(*this, {{0.0f, [] { platform::Log::line("moveSideBack... start"); }},
                                  {moveSideBackTime, [this] {
                                       // From here on a tap finds no wait left to cancel.
                                       moveSideXcourotine = false;
                                       setFlag("hide2FL", true);
                                       platform::Log::line("moveSideBack... end");
                                   }}});
}

void LvlNrInterfaceAdButtonManager::animatorStartHide2()
{
    setFlag("hide2FL", true);
}

void LvlNrInterfaceAdButtonManager::animatorEndHide2()
{
    setFlag("hide2FL", false);
    // showAllFL has been up since the first tap. It and the tap flags are cleared before
    // checkAdReady, which may raise show1FL at once for the next video.
    setFlag("showAllFL", false);
    setBool(false);
    checkAdReady();
}

} // namespace screens
