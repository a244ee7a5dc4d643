/*
 * Runs the confirmation as a table of fixed views. Each click handler passes one full row of flags
 * to show, which sets every object on the page, so no view depends on the one before it. The only
 * state is which objects are active.
 */
#include "screens/OptionsInterfaceOtherManager.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "screens/ObjectLinks.hpp"
#include "screens/OptionsInterfaceManager.hpp"

namespace screens {

// The flags are positional and all of one type, so a swapped pair still compiles; check a changed
// row against the parameter order.
void OptionsInterfaceOtherManager::show(bool reset, bool panel, bool question, bool done, bool yes,
                                        bool no, bool ok, bool back)
{
    setActive(developResetBtnObj, reset);
    setActive(areYourSureObj, panel);
    setActive(txtAreYourSureObj, question);
    setActive(txtUpgradesResetObj, done);
    setActive(btnYesObj, yes);
    setActive(btnNoObj, no);
    setActive(btnOkObj, ok);
    setActive(backBtnObj, back);
}

void OptionsInterfaceOtherManager::clickDevelopResetBtn()
{
    show(false, true, true, false, true, true, false, false);
}

void OptionsInterfaceOtherManager::clickYesBtn()
{
    if (auto* options = componentOf<OptionsInterfaceManager>(optionsInterfaceObj)) {
        options->developResetBtn();
    }
    // The panel stays on from the question to this view; only its contents change, with OK
    // replacing Yes and No.
    show(false, true, false, true, false, false, true, false);
}

void OptionsInterfaceOtherManager::clickNoBtn()
{
    show(true, false, false, false, false, false, false, true);
}

void OptionsInterfaceOtherManager::clickOkBtn()
{
    // The reset already ran in clickYesBtn, so nothing is left to apply and the view is the same
    // as after No.
    clickNoBtn();
}

void OptionsInterfaceOtherManager::references(platform::References& refs) const
{
    refs.required("developResetBtnObj", developResetBtnObj);
    refs.required("areYourSureObj", areYourSureObj);
    refs.required("txtAreYourSureObj", txtAreYourSureObj);
    refs.required("txtUpgradesResetObj", txtUpgradesResetObj);
    refs.required("btnYesObj", btnYesObj);
    refs.required("btnNoObj", btnNoObj);
    refs.required("btnOkObj", btnOkObj);
    refs.required("backBtnObj", backBtnObj);
    refs.required("optionsInterfaceObj", optionsInterfaceObj);
}

} // namespace screens
