#pragma once

#include "engine/core/Component.hpp"

#include <string>

namespace platform {
class Object;
class Text;
} // namespace platform

namespace screens {

/// A debug text overlay to which lines are added (the leaderboard manager reports through it).
/// Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class DebugCanvasInterfaceManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// Adds `_txt` as a new line, after emptying the text first when `_clearFL`; the first line
    /// follows an empty one.
    void setTxtDebug(const std::string& _txt, bool _clearFL);

    /// The debug text; wired by the scene builder.
    platform::Object* txtDebug01Obj = nullptr;

  private:
    platform::Text* txtDebug01 = nullptr;
    std::string txtDebugAll;
};

} // namespace screens
