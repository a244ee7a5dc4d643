#pragma once

#include "engine/anim/AnimationClip.hpp"
#include "engine/core/Component.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// An animation state machine on a scene object: boolean parameters and rules "while parameter P
/// is true, play clip C". Each rule plays on its own, so clips of different parameters can run at
/// once (later rules win where two drive the same property).
///
/// A rule's clip starts from its beginning at the next animator step (the same frame when the
/// parameter is raised before the animators run) once its parameter is true and the clip is not
/// playing (so also after the object was switched back on with the parameter still raised),
/// plays once and then holds its last frame while the parameter stays true. Setting the parameter
/// false stops the clip at once where it is: its later events do not fire and its properties keep
/// their last values. Setting it true while the clip plays or holds restarts nothing. A looping
/// clip starts over at its end for as long as its parameter is true.
///
/// The scene advances animators after the timed sequences by the frame's scaled time; at time
/// scale 0 clips stand still. Each step first applies the properties at the new time, then fires
/// the events passed since the last step (each exactly once per play, in time order, also when
/// one step jumps over several; an event at the clip's end fires when the clip completes). An
/// event that switches the object off stops the remaining events of that step. Rules that an
/// event starts begin at the next step.
///
/// Parameters survive switching the object off; playback does not (all rules go back to idle).
class Animator : public Component {
  public:
    ~Animator() override;

    /// Adds a clip; a clip of the same name replaces it.
    void addClip(AnimationClip clip);
    /// The clip of that name, or nullptr.
    const AnimationClip* clip(std::string_view name) const;

    /// Adds the rule "while `parameter` is true, play `clipName`" (the clip may be added later).
    void when(std::string parameter, std::string clipName);
    /// Adds a rule that plays `clipName` for as long as the animator runs (idle loops).
    void always(std::string clipName);
    /// Adds a decoration loop that plays while the player is about and rests when they are
    /// not: after `quietRestSeconds` of game time without the player doing anything (see
    /// `Input::playerActive`) it finishes the cycle it is in, holds its last frame (a loop ends
    /// where it began) and plays again from the start at the player's next touch, key or mouse
    /// move, or when its object is switched on again. A screen left alone then stops drawing.
    void idleLoop(std::string clipName);
    /// How long the player must leave the screen alone before its decoration loops rest.
    static constexpr float quietRestSeconds = 10.0f;

    /// Sets a parameter (made on first use; unknown parameters read false).
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    /// Whether the clip is running (started and not yet complete); false while it holds.
    bool isPlaying(std::string_view clipName) const;
    /// Seconds the clip has played in its current run (its length once complete), or 0 when it is
    /// not playing or holding.
    float clipTime(std::string_view clipName) const;
    /// Whether any clip is running (a loop always is); holding clips need no more frames.
    bool anyPlaying() const;

    void start() override;
    void activeChanged(bool active) override;

    /// Advances the playing clips by `dt` seconds of scaled game time, firing their events; the
    /// scene calls it.
    void advance(float dt);

  private:
    enum class Phase : std::uint8_t { Idle, Playing, Holding };
    struct Rule {
        std::string parameter;
        std::string clipName;
        Phase phase = Phase::Idle;
        float time = 0.0f;
        std::size_t nextEvent = 0;
        /// Bumped on every start and stop, so an event's effects on its own rule are noticed.
        std::uint32_t run = 0;
        /// A decoration loop that rests when the player is away (`idleLoop`).
        bool restsWhenQuiet = false;
    };
    struct Parameter {
        std::string name;
        bool value = false;
    };

    void ensureRegistered();
    bool ruleWanted(const Rule& rule) const;
    void stopRule(Rule& rule);
    /// Plays rule `index` forward by `dt`; returns false when an event switched the object off.
    bool play(std::size_t index, float dt);
    /// Fires rule `index`'s events up to `time` while it is still in run `run`; returns false when
    /// an event switched the object off.
    bool fireUpTo(std::size_t index, std::uint32_t run, const AnimationClip& clip, float time);
    void callEvent(const ClipEvent& event);
    const Rule* ruleFor(std::string_view clipName) const;

    /// Shared, so a clip replaced by an event's handler lives until its step is over.
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::vector<Rule> rules_;
    std::vector<Parameter> parameters_;
    bool registered_ = false;
    /// Game time since the player last did something while the animator ran.
    float quiet_ = 0.0f;
};

} // namespace platform
