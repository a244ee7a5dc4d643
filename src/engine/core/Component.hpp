#pragma once

#include "engine/core/Contact.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Object;
class References;
class Scene;

/// A piece of behaviour attached to one scene object. The object owns its components; a
/// component lives exactly as long as its object.
///
/// Lifecycle, all on the main thread:
/// - `start()` runs once, before the component's first fixed step or frame, and only while
///   its object is active in the hierarchy; a component added to an inactive object starts
///   when the object is first switched on. Within one frame, pending starts run in ascending
///   `startOrder()` (the save store's start runs before all others), then in the order the
///   components were added.
/// - Each frame: `fixedStep()` for every physics step of the frame (0..n), each followed by
///   the `contactStart()` and `triggerEnter()` events queued during that step; then
///   `frame()`. Inactive objects and disabled components get no callbacks. A contact start or
///   trigger entry comes once per pair of physics bodies while they touch, however many of
///   their shapes touch (see PhysicsWorld).
/// - Objects made with `Scene::instantiate` during a frame start at the next frame.
/// - Destroying an object takes effect at the end of the frame; until then it is still valid.
class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The owning object.
    Object& object() const { return *object_; }
    /// The scene of the owning object.
    Scene& scene() const;

    /// Called once as the component joins its object, before anything else of the scene sees it:
    /// for what must be taken from the run in the order components are made (an effect
    /// generator's stream).
    virtual void attached() {}
    virtual void start() {}
    virtual void frame() {}
    virtual void fixedStep() {}
    virtual void contactStart(const Contact& contact) { (void)contact; }
    virtual void triggerEnter(Object& other) { (void)other; }
    /// Called when the object becomes active or inactive in the hierarchy (after start).
    virtual void activeChanged(bool active) { (void)active; }

    /// Lower runs first among the starts pending in one frame.
    virtual int startOrder() const { return 0; }

    /// True while the component's frame callbacks carry work on from frame to frame that does
    /// not show on the screen every frame (a countdown kept in a member, particles about to be
    /// emitted): the window then runs every frame instead of sleeping until the next input or
    /// deadline. Work that moves something drawn, timed sequences and clips need not say so:
    /// the scene and the window see them.
    virtual bool needsFrames() const { return false; }

    /// Lists the references the scene builder wires into this component (see References).
    virtual void references(References& refs) const { (void)refs; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool started() const { return started_; }

    /// Calls a named operation (animation events, button handlers wired by name); returns
    /// false when this component has no operation of that name.
    bool callOperation(std::string_view name);

  protected:
    /// Makes an operation callable by name, for animation clip events.
    void expose(std::string name, std::function<void()> operation);

  private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    std::vector<std::pair<std::string, std::function<void()>>> operations_;
};

} // namespace platform
