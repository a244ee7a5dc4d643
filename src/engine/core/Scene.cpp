#include "engine/core/Scene.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cassert>
#include <limits>

namespace platform {

namespace {

/// Whether a component still takes part in the frame: on, on an object that is switched on
/// with all its parents and not on its way out. Lists are collected before a step runs, so
/// each entry is checked again as its turn comes.
bool live(const Component& c)
{
    return c.enabled() && !c.object().destroyed() && c.object().activeInHierarchy();
}

} // namespace

Scene::Scene(EngineContext& context)
    : context_(&context), root_(std::make_unique<Object>(*this, "")),
      physics_(std::make_unique<PhysicsWorld>(*this))
{
}

Scene::~Scene()
{
    // Objects (and their bodies) go before the physics world they live in.
    pendingStart_.clear();
    sequences_.clear();
    root_.reset();
    physics_.reset();
}

KeyValueStore& Scene::store() const
{
    assert(context_->store != nullptr);
    return *context_->store;
}

Assets& Scene::assets() const
{
    assert(context_->assets != nullptr);
    return *context_->assets;
}

Object* Scene::find(std::string_view path) const
{
    return root_->find(path);
}

Object& Scene::instantiate(const Template& tmpl, std::string name, Object* parent)
{
    Object& made = (parent != nullptr ? *parent : *root_).addChild(std::move(name));
    tmpl(made);
    return made;
}

void Scene::destroy(Object& object)
{
    if (object.destroyed()) {
        return;
    }
    object.markDestroyed();
    destroyQueue_.push_back(&object);
    const bool wasActive = object.activeInHierarchy();
    if (wasActive) {
        object.active_ = false;
        objectDeactivated(object);
        object.notifyActive(false);
    }
}

void Scene::componentAdded(Component& component)
{
    pendingStart_.push_back(&component);
}

void Scene::objectDeactivated(Object& object)
{
    (void)object;
    std::erase_if(sequences_, [](const Sequence& s) {
        return s.owner == nullptr || !s.owner->object().activeInHierarchy();
    });
}

void Scene::runPendingStarts()
{
    if (pendingStart_.empty()) {
        return;
    }
    std::vector<Component*> ready;
    std::vector<Component*> waiting;
    for (Component* c : pendingStart_) {
        if (c->object().destroyed()) {
            continue;
        }
        (c->object().activeInHierarchy() ? ready : waiting).push_back(c);
    }
    pendingStart_ = std::move(waiting);
    std::stable_sort(ready.begin(), ready.end(), [](const Component* a, const Component* b) {
        return a->startOrder() < b->startOrder();
    });
    for (Component* c : ready) {
        if (c->object().destroyed()) {
            continue;
        }
        if (!c->object().activeInHierarchy()) {
            pendingStart_.push_back(c);
            continue;
        }
        c->started_ = true;
        c->start();
    }
}

void Scene::collectActive(Object& object, std::vector<Component*>& out)
{
    if (!object.active_ || object.destroyed_) {
        return;
    }
    for (auto& c : object.components_) {
        if (c->started_ && c->enabled_) {
            out.push_back(c.get());
        }
    }
    for (auto& ch : object.children_) {
        collectActive(*ch, out);
    }
}

void Scene::runFrame(float unscaledDt)
{
    time_.unscaledDeltaTime = unscaledDt;
    time_.unscaledTime += static_cast<double>(unscaledDt);
    const double scaled = static_cast<double>(unscaledDt) * static_cast<double>(time_.timeScale);
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;
    ++time_.frameCount;

    runPendingStarts();

    // Fixed steps keep the riders' physics the same whatever the frame rate.
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0.0f) {
        if (steps == time_.maxFixedStepsPerFrame) {
            fixedAccumulator_ = 0.0f;
            break;
        }
        frameList_.clear();
        collectActive(*root_, frameList_);
        for (Component* c : frameList_) {
            if (live(*c)) {
                c->fixedStep();
            }
        }
        physics_->step(time_.fixedDeltaTime);
        physics_->dispatchEvents();
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
    }

    frameList_.clear();
    collectActive(*root_, frameList_);
    for (Component* c : frameList_) {
        if (live(*c)) {
            c->frame();
        }
    }

    runSequences();

    if (time_.deltaTime > 0.0f) {
        const std::vector<Animator*> animators = animators_;
        for (Animator* a : animators) {
            if (std::find(animators_.begin(), animators_.end(), a) != animators_.end() &&
                live(*a)) {
                a->advance(time_.deltaTime);
            }
        }
    }

    applyDestroys();
}

void Scene::startSequence(Component& owner, std::vector<SequenceStep> steps)
{
    if (!owner.object().activeInHierarchy()) {
        return;
    }
    // The clock already stands at the end of this frame, whatever part of the frame (a physics
    // step, a frame callback) starts the sequence: its first wait counts from there, so it is
    // credited only with time that passes after it began, at the time scale of those frames.
    Sequence seq{&owner, std::move(steps), 0, time_.time};
    while (seq.next < seq.steps.size() && seq.steps[seq.next].wait <= 0.0f) {
        auto action = seq.steps[seq.next].action;
        ++seq.next;
        if (action) {
            action();
        }
        if (!owner.object().activeInHierarchy()) {
            return;
        }
    }
    if (seq.next < seq.steps.size()) {
        sequences_.push_back(std::move(seq));
    }
}

void Scene::stopSequences(const Component& owner)
{
    std::erase_if(sequences_, [&owner](const Sequence& s) { return s.owner == &owner; });
}

int Scene::pendingSequences(const Component& owner) const
{
    return static_cast<int>(
        std::count_if(sequences_.begin(), sequences_.end(),
                      [&owner](const Sequence& s) { return s.owner == &owner; }));
}

double Scene::secondsUntilDue() const
{
    constexpr double never = std::numeric_limits<double>::infinity();
    if (!destroyQueue_.empty() || reloadRequested_ || quitRequested_) {
        return 0.0;
    }
    for (const Component* c : pendingStart_) {
        // Components of switched-off objects wait for them; the others start next frame.
        if (!c->object().destroyed() && c->object().activeInHierarchy()) {
            return 0.0;
        }
    }
    for (const Component* c : frameList_) {
        // The frame list is the last frame's; a component switched off since is left out.
        if (c->needsFrames() && live(*c)) {
            return 0.0;
        }
    }
    if (time_.timeScale <= 0.0f) {
        return never;
    }
    for (const Animator* a : animators_) {
        if (live(*a) && a->anyPlaying()) {
            return 0.0;
        }
    }
    double due = never;
    for (const Sequence& seq : sequences_) {
        if (seq.owner == nullptr || !seq.owner->object().activeInHierarchy() ||
            seq.next >= seq.steps.size()) {
            continue;
        }
        const double left =
            static_cast<double>(seq.steps[seq.next].wait) - (time_.time - seq.waitFrom);
        due = std::min(due, std::max(0.0, left) / static_cast<double>(time_.timeScale));
    }
    return due;
}

void Scene::runSequences()
{
    if (time_.deltaTime <= 0.0f || sequences_.empty()) {
        return;
    }
    // Frames add float lengths to the clock, so a wait that a run of frames meets exactly may
    // come out a hair short; a microsecond is far below any frame, even in slow motion.
    constexpr double tolerance = 1e-6;
    // Actions may start or stop sequences, so work on what is pending now and merge after.
    std::vector<Sequence> running = std::move(sequences_);
    sequences_.clear();
    for (auto& seq : running) {
        if (seq.owner == nullptr || !seq.owner->object().activeInHierarchy()) {
            continue;
        }
        bool alive = true;
        while (seq.next < seq.steps.size() && time_.time - seq.waitFrom + tolerance >=
                                                  static_cast<double>(seq.steps[seq.next].wait)) {
            auto action = seq.steps[seq.next].action;
            ++seq.next;
            // Time left over from a long frame is not carried into the next wait, as a
            // coroutine that resumes once per frame would behave.
            seq.waitFrom = time_.time;
            if (action) {
                action();
            }
            if (!seq.owner->object().activeInHierarchy() || seq.owner->object().destroyed()) {
                alive = false;
                break;
            }
            if (seq.next < seq.steps.size() && seq.steps[seq.next].wait > 0.0f) {
                break;
            }
        }
        if (alive && seq.next < seq.steps.size()) {
            sequences_.push_back(std::move(seq));
        }
    }
    // Sequences stopped by an action while running were re-added before the stop; drop the
    // ones whose owner is no longer live.
    std::erase_if(sequences_, [](const Sequence& s) {
        return !s.owner->object().activeInHierarchy() || s.owner->object().destroyed();
    });
}

void Scene::registerAnimator(Animator& animator)
{
    animators_.push_back(&animator);
}

void Scene::unregisterAnimator(Animator& animator)
{
    std::erase(animators_, &animator);
}

void Scene::applyDestroys()
{
    if (destroyQueue_.empty()) {
        return;
    }
    std::vector<Object*> queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    std::erase_if(pendingStart_, [](const Component* c) { return c->object().destroyed(); });
    std::erase_if(sequences_, [](const Sequence& s) { return s.owner->object().destroyed(); });
    // Only the top-most destroyed objects are unlinked; their descendants go with them.
    std::erase_if(queue,
                  [](const Object* o) { return o->parent_ == nullptr || o->parent_->destroyed_; });
    for (Object* o : queue) {
        Object* parent = o->parent_;
        auto& siblings = parent->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [o](const auto& p) { return p.get() == o; });
        if (it != siblings.end()) {
            siblings.erase(it);
        }
    }
}

} // namespace platform
