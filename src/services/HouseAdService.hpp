#pragma once

#include "engine/ads/AdService.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace services {

/// The game's own advertising provider: no network. Its "videos" are the house-ad card of the
/// current scene ("AdInterface", a `HouseAdCard`), which promotes the shop. For tests and
/// demos a mode forces the outcome instead (`--ads`):
/// - Ready: the card plays and waits for the player (skip or close);
/// - None: never ready (a show anyway reports Failed);
/// - Fail, Skip, Finish: ready, and a shown video reports that result after one frame.
/// Results are delivered in `update`, on the main thread, never inside `show`. Owned by the
/// application; it outlives scene reloads.
class HouseAdService : public platform::AdService {
  public:
    enum class Mode { Ready, None, Fail, Skip, Finish };
    /// "ready", "none", "fail", "skip" or "finish"; nothing for anything else.
    static std::optional<Mode> parseMode(std::string_view name);

    explicit HouseAdService(Mode mode) : mode_(mode) {}

    bool isReady() const override;
    void show(const std::string& placement, platform::AdResultCallback onResult) override;
    void update(platform::Scene& scene) override;
    bool isShowing() const override { return static_cast<bool>(pending_); }
    void cancel() override;

    Mode mode() const { return mode_; }

  private:
    Mode mode_;
    platform::AdResultCallback pending_;
    platform::AdResult forced_ = platform::AdResult::Failed;
    /// Frames to run before a forced result is delivered.
    int framesToWait_ = 0;
    /// The card is to be put up at the next update.
    bool cardWanted_ = false;
    /// The card is up and will call back itself.
    bool cardUp_ = false;
    /// The result the card reported, delivered at the next update.
    std::optional<platform::AdResult> cardResult_;
    /// The scene whose card is up.
    platform::Scene* cardScene_ = nullptr;
};

} // namespace services
