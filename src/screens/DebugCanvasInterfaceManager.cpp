/*
 * Keeps the whole debug text in one string and writes all of it to the text component at each
 * call.
 */
#include "screens/DebugCanvasInterfaceManager.hpp"

#include "engine/core/References.hpp"
#include "engine/ui/Text.hpp"
#include "screens/ObjectLinks.hpp"

namespace screens {

void DebugCanvasInterfaceManager::setTxtDebug(const std::string& _txt, bool _clearFL)
{
    if (_clearFL) {
        txtDebugAll.clear();
    }
    txtDebugAll += "\n" + _txt;
    // Looked up when first needed; lines added before it is found are kept and show later.
    if (txtDebug01 == nullptr) {
        txtDebug01 = componentOf<platform::Text>(txtDebug01Obj);
    }
    if (txtDebug01 != nullptr) {
        txtDebug01->setText(txtDebugAll);
    }
}

void DebugCanvasInterfaceManager::references(platform::References& refs) const
{
    refs.required("txtDebug01Obj", txtDebug01Obj);
}

} // namespace screens
