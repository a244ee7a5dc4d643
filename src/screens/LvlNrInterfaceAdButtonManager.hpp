#pragma once

#include "engine/core/Component.hpp"

namespace platform {
class Animator;
class Object;
class Text;
} // namespace platform

namespace race {
class AdvManager;
}

namespace screens {

/// The level screen's video tab ("adTabBtn"): it peeks in from the screen's edge while a video
/// is ready; a first tap slides it fully out to show what a video pays ("txtHwMnAdTab", the
/// stored `advPriceSmall`), a second tap plays the video. An opened tab slides back after 2 s
/// without a second tap. Out of sight (x = -1000) while no video is ready.
///
/// Its animator plays "show1FL" (into view, ends in `animatorEndShow1`), "showAllFL" (fully
/// out, ends in `animatorEndShowAll`) and "hide2FL" (back, ends in `animatorEndHide2`). Main
/// thread only.
/// A name kept from the original design: docs/names.md says what it is.
class LvlNrInterfaceAdButtonManager : public platform::Component {
  public:
    LvlNrInterfaceAdButtonManager();

    void start() override;

    /// Into view when a video is ready, else out of sight.
    void checkAdReady();
    /// Out of sight: local x = -1000, y kept.
    void endHide();
    /// The amount: "+" advPriceSmall "$".
    void setTxtHwMn();
    /// The tab's tap handler (first tap opens, second plays).
    void tapBtn();
    /// `setTxtHwMn` and `checkAdReady`.
    void refresh();
    /// Both tap flags.
    void setBool(bool _FL);
    /// Moves the tab's local x by `_x`, keeping y.
    void MoveSideX(float _x);

    void animatorStartShow1();
    void animatorEndShow1();
    void animatorStartShowAll();
    void animatorEndShowAll();
    void animatorStartHide2();
    void animatorEndHide2();

    bool getTap1th() const { return tap1th; }
    bool getTap2th() const { return tap2th; }

    // Scene references, wired by the scene builder.
    platform::Object* gameMgrObj = nullptr;
    /// The amount text.
    platform::Object* txtHwMnObj = nullptr;
    platform::Object* lvlNrInterfaceObj = nullptr;
    platform::Animator* animator = nullptr;

    /// Interface units the second tap shifts the tab by (to the left).
    float moveSideX = 95.0f;
    /// Seconds of game time an opened tab waits before it slides back.
    float moveSideBackTime = 2.0f;

  private:
    race::AdvManager* advMgr();
    void setFlag(const char* name, bool on);

    race::AdvManager* adMnr = nullptr;
    platform::Text* txtHwMn = nullptr;
    bool tap1th = false;
    bool tap2th = false;
    /// A slide-back is pending (the tab's only timed sequence).
    bool moveSideXcourotine = false;
};

} // namespace screens
