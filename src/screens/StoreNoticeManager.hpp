#pragma once

#include "engine/core/Component.hpp"

#include <string>

namespace platform {
class Object;
class Text;
} // namespace platform

namespace screens {

/// A notice about the save file that the player reads and dismisses: a damaged save moved
/// aside and a fresh one started, progress kept in memory only, or the save file held by another
/// program. It shows the start-up message once per run (not again after a scene reload), and
/// any message the store raises later; its OK button, or Esc, closes it. Main thread only.
class StoreNoticeManager : public platform::Component {
  public:
    void start() override;
    void frame() override;

    /// Shows `message`, wrapped to the panel, until the player dismisses it; a second message
    /// while one is up is added below it.
    void show(const std::string& message);
    /// The OK button: the notice goes away.
    void storeNoticeOkBtn();

    /// Breaks `message` into lines of at most `width` characters at spaces, and a word longer
    /// than a line (a folder path) after its '/' characters.
    static std::string wrap(const std::string& message, std::size_t width);

    // Scene references, wired by the scene builder.
    /// The notice panel; off while there is nothing to say.
    platform::Object* storeNoticeObj = nullptr;
    platform::Text* storeNoticeText = nullptr;

  private:
    std::string shown_;
};

} // namespace screens
