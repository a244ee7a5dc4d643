#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/MaskInteraction.hpp"

#include <cstdint>
#include <vector>

namespace platform {

class Sprite;

/// A value drawn per particle, uniformly between `min` and `max` (both included); a constant
/// when they are equal.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    static constexpr FloatRange constant(float v) { return {v, v}; }
    constexpr bool operator==(const FloatRange&) const = default;
};

/// A particle effect (dust trail, collision sparks, finish-line confetti): emits small sprites,
/// moves them on the CPU and has them drawn by the renderer with the world's sprites.
///
/// Timing: particles advance in the component's frame callback by the frame's scaled game time,
/// so they freeze while the game is paused and crawl in a slow-motion finish.
///
/// Life of an emitter: `play()` starts a cycle of `Main::duration` seconds (repeated while
/// `Main::looping`), in which particles come from the rate over time, the rate over distance the
/// object travels and the bursts. A jump of more than `kTeleportDistance` in one frame (the
/// object was placed somewhere) emits nothing over distance. A cycle that runs out (not looping)
/// stops the emitting; the system keeps playing until its last particle has died. `stop()` ends the
/// emitting at once; particles already out live to the end of their lifetime. Switching the object
/// off clears the particles and stops; switching it on again plays when `Main::playOnStart`.
class ParticleSystem : public Component {
  public:
    /// Whether particles live in the world (a trail stays where it was thrown up) or move with
    /// the object.
    enum class Space { World, Local };

    /// The main settings: cycle, start values of new particles, limits.
    struct Main {
        /// Length of one emission cycle in seconds.
        float duration = 5.0f;
        /// Whether a finished cycle starts again.
        bool looping = true;
        /// Whether the system plays as soon as it starts (and when its object is switched on).
        bool playOnStart = true;
        /// Lifetime of a new particle in seconds.
        FloatRange startLifetime = FloatRange::constant(1.0f);
        /// Speed of a new particle in world units per second, along its emission direction.
        FloatRange startSpeed = FloatRange::constant(1.0f);
        /// Size of a new particle in world units (the picture's width; height keeps its shape).
        FloatRange startSize = FloatRange::constant(0.1f);
        /// Rotation of a new particle in degrees, counter-clockwise.
        FloatRange startRotation = FloatRange::constant(0.0f);
        /// Turning speed of a particle in degrees per second, counter-clockwise.
        FloatRange rotationSpeed = FloatRange::constant(0.0f);
        /// Colour of a new particle, channels 0..1.
        Color startColor;
        /// Acceleration along world -y in world units per second squared (0: a top-down world).
        float gravity = 0.0f;
        /// How fast particles slow down, per second: a particle's speed falls by e^(-drag * t),
        /// so one thrown out fast stops within speed / drag world units (0: never slows).
        float drag = 0.0f;
        Space simulationSpace = Space::World;
        /// Most particles alive at once; further emissions are dropped.
        int maxParticles = 200;
    };

    /// One burst: `count` particles at `time` seconds into each cycle.
    struct Burst {
        float time = 0.0f;
        int count = 0;
    };

    /// Where new particles come from.
    struct Emission {
        /// Particles per second of game time while emitting.
        float rateOverTime = 10.0f;
        /// Particles per world unit the object travels while emitting.
        float rateOverDistance = 0.0f;
        /// Bursts of each cycle, fired once per cycle when the cycle time reaches them.
        std::vector<Burst> bursts;
    };

    /// The shape new particles start from: a disc of `radius` around the object, moving along
    /// the object's up axis turned by a random angle within +-`spread`/2 degrees (360: any way).
    struct Shape {
        float radius = 0.0f;
        float spread = 360.0f;
    };

    /// How the particles are drawn.
    struct Renderer {
        /// The picture of every particle (its "material"), or nullptr to draw nothing; not owned.
        const Sprite* material = nullptr;
        /// Drawing order among the world's sprites.
        int drawOrder = 0;
        MaskInteraction maskInteraction = MaskInteraction::None;
    };

    /// How a particle's size and alpha change from birth (t = 0) to death (t = 1), as linear
    /// multipliers of the start values: with `endAlpha` 0 particles fade out.
    struct OverLifetime {
        float startSizeFactor = 1.0f;
        float endSizeFactor = 1.0f;
        float startAlphaFactor = 1.0f;
        float endAlphaFactor = 1.0f;
    };

    /// One live particle. `position` is in world units; in Space::Local it is the offset from
    /// the object's position (the particles follow the object, not its turning).
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float rotation = 0.0f;
        float rotationSpeed = 0.0f;
        float startSize = 0.0f;
        float age = 0.0f;
        float lifetime = 1.0f;
        Color startColor;
    };

    /// Longest move in one frame, in world units, that still counts as travel for emission.
    static constexpr float kTeleportDistance = 2.0f;

    ParticleSystem();
    void attached() override;

    /// Settings handles: change them at any time; they apply to particles emitted afterwards
    /// (the renderer settings at the next draw).
    Main& main() { return main_; }
    const Main& main() const { return main_; }
    Emission& emission() { return emission_; }
    const Emission& emission() const { return emission_; }
    Shape& shape() { return shape_; }
    const Shape& shape() const { return shape_; }
    Renderer& renderer() { return renderer_; }
    const Renderer& renderer() const { return renderer_; }
    OverLifetime& overLifetime() { return overLifetime_; }
    const OverLifetime& overLifetime() const { return overLifetime_; }

    /// Starts a new cycle from time 0 (bursts armed again); does nothing while emitting.
    void play();
    /// Stops emitting; live particles stay until their lifetime ends.
    void stop();
    /// Removes every live particle at once; the play state stays.
    void clear();
    /// Emits `count` particles now, whatever the play state (up to the maximum).
    void emit(int count);

    /// In a cycle, or the last cycle ran out by itself and particles are still alive.
    bool isPlaying() const { return playing_; }
    /// Not playing: never played, stopped with `stop()`, or its last cycle and particles are over.
    bool isStopped() const { return !playing_; }
    /// Emitting new particles (in a cycle that has not run out and not stopped).
    bool isEmitting() const { return playing_ && emitting_; }
    /// Seconds into the current cycle.
    float cycleTime() const { return cycleTime_; }

    /// Live particles, in no particular order; valid until the next frame callback.
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// A particle's world position (its stored position mapped through Space::Local).
    Vec2 worldPosition(const Particle& particle) const;
    /// A particle's current size in world units and colour (start colour times alpha factor).
    float currentSize(const Particle& particle) const;
    Color currentColor(const Particle& particle) const;

    /// Advances by `dt` seconds of game time: ages and moves particles, then emits. The frame
    /// callback calls it with the frame's scaled time; tests may call it directly.
    void simulate(float dt);

    void start() override;
    void frame() override;
    /// Live particles move and age every frame; a playing system may emit at any frame.
    bool needsFrames() const override { return playing_ || !particles_.empty(); }
    void activeChanged(bool active) override;

  private:
    void emitAt(Vec2 worldOrigin, float upDegrees, int count);
    float pick(FloatRange range);
    void emitOverTimeAndDistance(float dt);
    void fireBursts(float fromTime, float toTime);

    Main main_;
    Emission emission_;
    Shape shape_;
    Renderer renderer_;
    OverLifetime overLifetime_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float timeCarry_ = 0.0f;
    float distanceCarry_ = 0.0f;
    Vec2 lastPosition_;
    bool havePosition_ = false;
    std::uint64_t randomState_;
};

} // namespace platform
