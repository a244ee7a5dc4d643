#pragma once

#include <functional>
#include <string>

namespace platform {

class Scene;

/// How a rewarded video ended, as the advertising service reports it.
enum class AdResult { Failed, Skipped, Finished };

/// "Failed", "Skipped" or "Finished".
const char* adResultName(AdResult result);

/// Called once per shown video with its result, on the main thread, never from inside `show`.
using AdResultCallback = std::function<void(AdResult)>;

/// The rewarded-video advertising service. Owned by the application (`EngineContext::ads`); it
/// outlives scene reloads. Main thread only: a provider whose network answers on another thread
/// queues the answer and hands it over in `update`.
class AdService {
  public:
    virtual ~AdService() = default;

    /// True when a video can be shown now.
    virtual bool isReady() const = 0;
    /// Plays a video for `placement` (the game passes ""); `onResult` is called exactly once,
    /// later, with Failed, Skipped or Finished. Showing while not ready reports Failed.
    virtual void show(const std::string& placement, AdResultCallback onResult) = 0;
    /// Once a frame, after the scene's frame: delivers the results that are due. `scene` is the
    /// current scene (it changes on a reload).
    virtual void update(Scene& scene) = 0;
    /// True while a video is up and owns the screen and the keys.
    virtual bool isShowing() const = 0;
    /// Takes the video down without a result: whoever asked for it is going away.
    virtual void cancel() = 0;
};

} // namespace platform
