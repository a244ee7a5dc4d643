#pragma once

#include "engine/core/Component.hpp"

namespace platform {
class References;
class Object;
} // namespace platform

namespace screens {

/// The Other page's upgrade reset behind a confirmation: the reset button opens the question
/// (Yes / No) and hides the page's back button; Yes resets both upgrades to level 1 and says so
/// (OK); No and OK put the page back as it was. Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class OptionsInterfaceOtherManager : public platform::Component {
  public:
    void references(platform::References& refs) const override;
    void clickDevelopResetBtn();
    /// Resets the upgrades through the options screen and shows the done text.
    void clickYesBtn();
    void clickNoBtn();
    void clickOkBtn();

    // Scene references, wired by the scene builder.
    platform::Object* developResetBtnObj = nullptr;
    platform::Object* areYourSureObj = nullptr;
    platform::Object* txtAreYourSureObj = nullptr;
    platform::Object* txtUpgradesResetObj = nullptr;
    platform::Object* btnYesObj = nullptr;
    platform::Object* btnNoObj = nullptr;
    platform::Object* btnOkObj = nullptr;
    /// The options screen's back button, hidden for the whole confirmation.
    platform::Object* backBtnObj = nullptr;
    /// The options screen (`OptionsInterfaceManager`), which runs the reset.
    platform::Object* optionsInterfaceObj = nullptr;

  private:
    /// The page's objects as one row of the confirmation table.
    void show(bool reset, bool panel, bool question, bool done, bool yes, bool no, bool ok,
              bool back);
};

} // namespace screens
