#pragma once

#include "app/GameRunner.hpp"
#include "content/SynthClips.hpp"
#include "engine/core/Scene.hpp"
#include "engine/replay/RaceRecorder.hpp"
#include "scene/GameSceneBuilder.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace platform {
class Assets;
class AudioDevice;
class HeadlessDisplay;
class KeyValueStore;
class GameServices;
class ServicesStore;
} // namespace platform

namespace app {

/// The whole game in this process with no window and no sound card: the real scene, a save
/// store in memory (or the one handed in), the real pictures and sounds. For tests and
/// benchmarks that play the game frame by frame and look at its state.
class HeadlessGame {
  public:
    /// `store` may be null for a fresh store in memory; otherwise it must outlive the game.
    /// `services` likewise: null gives the local provider on a services store in memory.
    /// `seed` seeds the run's generator before the scene is built, as --seed does.
    explicit HeadlessGame(scene::GameSetup setup = {}, platform::KeyValueStore* store = nullptr,
                          float frameDt = 1.0f / 60.0f, platform::GameServices* services = nullptr,
                          std::optional<std::uint64_t> seed = std::nullopt);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    GameRunner& runner() { return *runner_; }
    platform::Scene& scene() { return runner_->scene(); }
    platform::HeadlessDisplay& display() { return *display_; }
    platform::EngineContext& context() { return context_; }
    platform::KeyValueStore& store() { return *context_.store; }
    platform::GameServices& services() { return *context_.gameServices; }
    /// The services store of the game's own local provider; null when services were handed in.
    platform::ServicesStore* servicesStore() { return ownServicesStore_.get(); }

    /// Records every race, as the game's own does; keeps nothing on disk.
    platform::RaceRecorder& recorder() { return recorder_; }

    /// Runs frames for that many seconds of unscaled time.
    void run(float seconds);

  private:
    std::unique_ptr<platform::KeyValueStore> ownStore_;
    std::unique_ptr<platform::ServicesStore> ownServicesStore_;
    std::unique_ptr<platform::GameServices> ownServices_;
    std::unique_ptr<platform::Assets> assets_;
    std::unique_ptr<platform::AudioDevice> audio_;
    platform::SynthClips sounds_;
    std::unique_ptr<platform::HeadlessDisplay> display_;
    platform::RaceRecorder recorder_;
    platform::EngineContext context_;
    std::unique_ptr<GameRunner> runner_;
};

} // namespace app
