#pragma once

#include "engine/core/Input.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class KeyValueStore;
class PhysicsWorld;
class Assets;
class AudioDevice;
class AdService;
class GameServices;
class Animator;
class RaceRecorder;
struct SynthClips;

/// A builder of objects: fills a freshly made, empty object (its name already set) with
/// components and children. Templates are plain functions, so `instantiate` always makes a
/// fresh copy.
using Template = std::function<void(Object& root)>;

/// What outlives a scene reload: the save store, the loaded pictures and sounds, the sound
/// device and the services. Owned by the application; the scene only borrows it.
struct EngineContext {
    /// The run's one generator of what decides a race: seeded once at launch, it outlives every
    /// scene of the run.
    Random random;
    KeyValueStore* store = nullptr;
    Assets* assets = nullptr;
    /// The folder of the game's pictures and data (sprites/, tracks/), found at start-up.
    std::filesystem::path assetDir;
    AudioDevice* audio = nullptr;
    /// The synthesised sounds, made once at start-up.
    const SynthClips* sounds = nullptr;
    AdService* ads = nullptr;
    GameServices* gameServices = nullptr;
    /// Records every race and plays recordings back; null where races are not recorded.
    RaceRecorder* recorder = nullptr;
    /// Set by a scripted run: the player's rider steers by the computer aim instead of the touch.
    bool autopilot = false;
    /// A message for the player from start-up (damaged save file moved aside, progress not
    /// saved); empty when all is well.
    std::string startupMessage;
};

/// One step of a timed sequence: wait `wait` seconds of scaled game time, then run `action`.
struct SequenceStep {
    float wait = 0.0f;
    std::function<void()> action;
};

/// The one scene. It owns every object through the root, the game clock, the input of the
/// frame, the physics world and the timed sequences.
///
/// Frame order (`runFrame`): pending starts → fixed physics steps (each: every component's
/// fixedStep, the world step, then that step's contact and trigger events) → frame callbacks
/// → timed sequences → animators (their clip events) → destroys. Drawing happens after
/// `runFrame`, outside the scene. A time scale of 0 stops game time, physics steps, clips and
/// sequences; frame callbacks still run with a frame duration of 0.
class Scene {
  public:
    explicit Scene(EngineContext& context);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    EngineContext& context() const { return *context_; }
    KeyValueStore& store() const;
    Assets& assets() const;

    /// The invisible root; its children are the scene's top-level objects.
    Object& root() { return *root_; }
    const Object& root() const { return *root_; }
    /// Object by name or '/'-joined path from the root's children; nullptr when absent.
    Object* find(std::string_view path) const;

    Time& time() { return time_; }
    /// Scaled seconds not yet taken as a physics step; a recorded race keeps it at the start.
    float fixedAccumulator() const { return fixedAccumulator_; }
    void setFixedAccumulator(float seconds) { fixedAccumulator_ = seconds; }
    const Time& time() const { return time_; }
    /// The run's generator (`EngineContext::random`).
    Random& random() const { return context_->random; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    PhysicsWorld& physics() { return *physics_; }

    /// Makes a new object from a template under `parent` (the root when null); it starts at
    /// the next frame, so the caller can configure it first.
    Object& instantiate(const Template& tmpl, std::string name, Object* parent = nullptr);
    /// Marks the object and its descendants for destruction at the end of the frame.
    void destroy(Object& object);

    /// Runs one frame of `unscaledDt` seconds (see the class comment for the order).
    void runFrame(float unscaledDt);

    /// Starts a timed sequence owned by a component: leading steps with no wait run at once,
    /// the rest wait scaled game time counted from the moment the sequence is started (or the
    /// step before fired), never time of the frame that had passed by then; dropped when the
    /// owner's object is switched off or destroyed.
    void startSequence(Component& owner, std::vector<SequenceStep> steps);
    /// Drops every sequence owned by the component.
    void stopSequences(const Component& owner);
    /// Number of sequences still pending for the component.
    int pendingSequences(const Component& owner) const;

    /// Animators register themselves so the scene advances them after the sequences.
    void registerAnimator(Animator& animator);
    void unregisterAnimator(Animator& animator);

    /// How long the scene can wait for its next frame, in unscaled seconds: 0 while something
    /// runs every frame (starts or destroys pending, a clip playing, a component that says it
    /// needs frames), the time to the earliest timed sequence step otherwise, and infinity
    /// when nothing is scheduled (the game then waits for input). At time scale 0 clips and
    /// sequences stand still and wait for nothing.
    double secondsUntilDue() const;

    /// Asks the application to rebuild the whole scene from its builder after this frame.
    void requestReload() { reloadRequested_ = true; }
    bool reloadRequested() const { return reloadRequested_; }
    /// Asks the application to quit after this frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

  private:
    friend class Object;
    void componentAdded(Component& component);
    void objectDeactivated(Object& object);
    void runPendingStarts();
    void collectActive(Object& object, std::vector<Component*>& out);
    void runSequences();
    void applyDestroys();

    struct Sequence {
        Component* owner;
        std::vector<SequenceStep> steps;
        std::size_t next;
        /// Game time at which the current wait began.
        double waitFrom;
    };

    EngineContext* context_;
    std::unique_ptr<Object> root_;
    Time time_;
    Input input_;
    std::unique_ptr<PhysicsWorld> physics_;
    float fixedAccumulator_ = 0.0f;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> frameList_;
    std::vector<Sequence> sequences_;
    std::vector<Animator*> animators_;
    std::vector<Object*> destroyQueue_;
    bool reloadRequested_ = false;
    bool quitRequested_ = false;
};

} // namespace platform
