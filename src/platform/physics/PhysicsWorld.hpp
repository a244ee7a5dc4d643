#pragma once

namespace platform {

class Scene;

/// The scene's 2D physics world (Box2D underneath). Stub until bodies land: steps nothing.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene) : scene_(&scene) {}

    /// Advances every body by `dt` seconds and queues the contact and trigger events.
    void step(float dt) { (void)dt; }
    /// Delivers the events queued by the last step to the components of the objects involved.
    void dispatchEvents() {}

private:
    Scene* scene_;
};

} // namespace platform
