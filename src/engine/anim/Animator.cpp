/*
 * Turns boolean parameters into clip playback on one scene object. Clips, rules and parameters sit
 * in three lists that advance() reads in two passes: it first settles which rules start or stop,
 * then moves the playing ones through play(), which applies the clip's properties and leaves its
 * events to fireUpTo(). Event handlers can call back into the animator during a step, so rules are
 * reached by index and checked against their run counter after a handler has run.
 */
#include "engine/anim/Animator.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

#include <algorithm>

namespace platform {

Animator::~Animator()
{
    if (registered_) {
        scene().unregisterAnimator(*this);
    }
}

void Animator::ensureRegistered()
{
    // Registered as soon as it is set up rather than at start, so a screen switched on and
    // animated in the same step already shows its clip's first frame when it is next drawn.
    if (!registered_) {
        scene().registerAnimator(*this);
        registered_ = true;
    }
}

void Animator::addClip(AnimationClip clip)
{
    ensureRegistered();
    auto shared = std::make_shared<const AnimationClip>(std::move(clip));
    for (auto& existing : clips_) {
        // Replacing in place leaves the rules alone: one already playing this name goes on from
        // its current time and event index with the new clip.
        if (existing->name() == shared->name()) {
            existing = std::move(shared);
            return;
        }
    }
    clips_.push_back(std::move(shared));
}

const AnimationClip* Animator::clip(std::string_view name) const
{
    for (const auto& c : clips_) {
        if (c->name() == name) {
            return c.get();
        }
    }
    return nullptr;
}

void Animator::when(std::string parameter, std::string clipName)
{
    ensureRegistered();
    rules_.push_back({std::move(parameter), std::move(clipName)});
}

void Animator::always(std::string clipName)
{
    when({}, std::move(clipName));
}

void Animator::idleLoop(std::string clipName)
{
    when({}, std::move(clipName));
    rules_.back().restsWhenQuiet = true;
}

void Animator::setBool(std::string_view name, bool value)
{
    ensureRegistered();
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [name](const Parameter& p) { return p.name == name; });
    if (it == parameters_.end()) {
        // Looked up only when the parameter is first set, so a rule added after that does not take
        // the message back.
        const bool used = std::any_of(rules_.begin(), rules_.end(),
                                      [name](const Rule& r) { return r.parameter == name; });
        if (!used) {
            Log::line("animator " + object().path() + ": no clip plays on parameter " +
                      std::string(name));
        }
        parameters_.push_back({std::string(name), value});
    } else {
        it->value = value;
    }
    // Stopping here instead of in the next advance() changes the rule's run at once, which makes a
    // step under way drop its remaining events.
    if (!value) {
        for (Rule& rule : rules_) {
            if (rule.parameter == name && rule.phase != Phase::Idle) {
                stopRule(rule);
            }
        }
    }
}

bool Animator::getBool(std::string_view name) const
{
    for (const Parameter& p : parameters_) {
        if (p.name == name) {
            return p.value;
        }
    }
    return false;
}

const Animator::Rule* Animator::ruleFor(std::string_view clipName) const
{
    for (const Rule& rule : rules_) {
        if (rule.clipName == clipName && rule.phase != Phase::Idle) {
            return &rule;
        }
    }
    return nullptr;
}

bool Animator::isPlaying(std::string_view clipName) const
{
    const Rule* rule = ruleFor(clipName);
    return rule != nullptr && rule->phase == Phase::Playing;
}

float Animator::clipTime(std::string_view clipName) const
{
    const Rule* rule = ruleFor(clipName);
    return rule != nullptr ? rule->time : 0.0f;
}

void Animator::start()
{
    ensureRegistered();
}

void Animator::activeChanged(bool active)
{
    // A screen that comes back is looked at: its decoration plays again.
    quiet_ = 0.0f;
    if (!active) {
        for (Rule& rule : rules_) {
            if (rule.phase != Phase::Idle) {
                stopRule(rule);
            }
        }
    }
}

bool Animator::ruleWanted(const Rule& rule) const
{
    // An empty parameter name marks a rule from always() or idleLoop(), which needs no parameter.
    return rule.parameter.empty() || getBool(rule.parameter);
}

void Animator::stopRule(Rule& rule)
{
    rule.phase = Phase::Idle;
    rule.time = 0.0f;
    rule.nextEvent = 0;
    ++rule.run;
}

void Animator::advance(float dt)
{
    if (!object().activeInHierarchy()) {
        return;
    }
    // Starts and stops are decided once, before any clip plays, so an event that raises another
    // parameter starts that clip at the next step whatever the order of the rules.
    std::vector<std::pair<std::size_t, std::uint32_t>> playing;
    const bool active = scene().input().playerActive();
    quiet_ = active ? 0.0f : quiet_ + dt;
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        Rule& rule = rules_[i];
        if (!ruleWanted(rule)) {
            if (rule.phase != Phase::Idle) {
                stopRule(rule);
            }
            continue;
        }
        if (rule.restsWhenQuiet && rule.phase == Phase::Holding && active) {
            // The player is back: the resting loop plays again from its start.
            stopRule(rule);
        }
        // A resting loop stopped just above comes through here too and restarts in the same step.
        // With no clip of that name the rule stays idle and is tried again next step, so the clip
        // may be added later.
        if (rule.phase == Phase::Idle) {
            const AnimationClip* c = clip(rule.clipName);
            if (c == nullptr) {
                continue;
            }
            for (const std::string& path : c->missingTargets(object())) {
                Log::line("animator " + object().path() + ": clip " + c->name() +
                          " has no object " + path);
            }
            stopRule(rule);
            rule.phase = Phase::Playing;
        }
        if (rule.phase == Phase::Playing) {
            // Index and run are noted, not a pointer, because a handler may add a rule and move
            // the list's storage.
            playing.emplace_back(i, rule.run);
        }
    }
    for (const auto& [index, run] : playing) {
        if (rules_[index].run != run || rules_[index].phase != Phase::Playing) {
            continue;
        }
        if (!play(index, dt)) {
            return;
        }
    }
}

bool Animator::play(std::size_t index, float dt)
{
    Rule& rule = rules_[index];
    const std::uint32_t run = rule.run;
    std::shared_ptr<const AnimationClip> held;
    for (const auto& c : clips_) {
        if (c->name() == rule.clipName) {
            held = c;
        }
    }
    if (!held) {
        stopRule(rule);
        return true;
    }
    const AnimationClip& c = *held;
    const float length = c.length();

    if (!c.loops()) {
        // The last step is cut to the clip's end: at 0.48 of a 0.5 second clip, a dt of 0.05 gives
        // 0.5, not 0.53, so the exact last frame is applied and events at 0.5 fire before the rule
        // holds.
        const float time = std::min(rule.time + dt, length);
        rule.time = time;
        c.apply(object(), time);
        if (!fireUpTo(index, run, c, time)) {
            return false;
        }
        // Looked up again since a handler may have moved the rules; a changed run means this one
        // was stopped, and it must not be set to hold.
        if (rules_[index].run == run && time >= length) {
            rules_[index].phase = Phase::Holding;
        }
        return true;
    }

    float time = rule.time + dt;
    if (rule.restsWhenQuiet && quiet_ >= quietRestSeconds && time >= length) {
        // No one is looking: the cycle ends where the loop began, and stays there.
        rule.time = length;
        c.apply(object(), length);
        if (!fireUpTo(index, run, c, length)) {
            return false;
        }
        if (rules_[index].run == run) {
            rules_[index].phase = Phase::Holding;
        }
        return true;
    }
    int wraps = 0;
    // A long step can pass the end more than once: from 0.75 in a 1 second loop, a dt of 2.5 gives
    // 3.25, so three wraps and a time of 0.25. The length has to be above zero for this to end.
    while (time >= length) {
        time -= length;
        ++wraps;
    }
    rule.time = time;
    c.apply(object(), time);
    // Every wrap fires what is left of its cycle and rewinds the event index; the call after the
    // loop then fires the new cycle's events up to its time.
    for (int w = 0; w < wraps; ++w) {
        if (!fireUpTo(index, run, c, length)) {
            return false;
        }
        if (rules_[index].run != run) {
            return true;
        }
        rules_[index].nextEvent = 0;
    }
    return fireUpTo(index, run, c, time);
}

bool Animator::fireUpTo(std::size_t index, std::uint32_t run, const AnimationClip& clip, float time)
{
    const auto& events = clip.events();
    while (rules_[index].run == run) {
        Rule& rule = rules_[index];
        if (rule.nextEvent >= events.size() || events[rule.nextEvent].time > time) {
            return true;
        }
        const ClipEvent& event = events[rule.nextEvent];
        // Counted before the call, because a handler that stops this rule resets the index to 0,
        // and a later increment would make the next run skip its first event.
        ++rule.nextEvent;
        callEvent(event);
        if (!object().activeInHierarchy()) {
            return false;
        }
    }
    return true;
}

void Animator::callEvent(const ClipEvent& event)
{
    // The handler may add components; call the ones present when the event fired.
    std::vector<Component*> receivers;
    for (const auto& c : object().components()) {
        receivers.push_back(c.get());
    }
    bool handled = false;
    for (Component* c : receivers) {
        // The call stands first so that every receiver gets it; the other way round, || would skip
        // the rest after the first success.
        handled = c->callOperation(event.operation) || handled;
    }
    if (!handled) {
        Log::line("animator " + object().path() + ": no operation " + event.operation +
                  " for a clip event");
    }
}

bool Animator::anyPlaying() const
{
    for (const Rule& rule : rules_) {
        if (rule.phase == Phase::Playing) {
            return true;
        }
    }
    return false;
}

} // namespace platform
