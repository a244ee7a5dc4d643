#include "engine/physics/ContactQueue.hpp"

#include "engine/core/Contact.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Collider2D.hpp"

namespace platform {

namespace {

const Collider2D& colliderOf(b2Fixture& fixture)
{
    return *reinterpret_cast<const Collider2D*>(fixture.GetUserData().pointer);
}

Vec2 fromB2(b2Vec2 v)
{
    return {v.x, v.y};
}

/// Calls every started, enabled component of the object, as long as the object stays live:
/// an earlier callback may switch it off or destroy it.
template <class Call> void tell(Object& object, Call call)
{
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size() && object.activeInHierarchy(); ++i) {
        Component& component = *components[i];
        if (component.started() && component.enabled()) {
            call(component);
        }
    }
}

} // namespace

ContactQueue::ContactQueue()
{
    // A race rarely has more than a few dozen touching pairs; no growth in a normal step.
    touching_.reserve(64);
    queued_.reserve(64);
}

std::size_t ContactQueue::find(const b2Body* a, const b2Body* b, bool trigger) const
{
    for (std::size_t i = 0; i < touching_.size(); ++i) {
        const TouchingPair& pair = touching_[i];
        if (pair.trigger == trigger &&
            ((pair.a == a && pair.b == b) || (pair.a == b && pair.b == a))) {
            return i;
        }
    }
    return touching_.size();
}

void ContactQueue::BeginContact(b2Contact* contact)
{
    b2Fixture& fixtureA = *contact->GetFixtureA();
    b2Fixture& fixtureB = *contact->GetFixtureB();
    const bool trigger = fixtureA.IsSensor() || fixtureB.IsSensor();
    // A rider's two discs crossing one sensor, or touching one barrier, are one meeting.
    const std::size_t index = find(fixtureA.GetBody(), fixtureB.GetBody(), trigger);
    if (index < touching_.size()) {
        ++touching_[index].pieces;
        return;
    }
    touching_.push_back({fixtureA.GetBody(), fixtureB.GetBody(), trigger, 1});
    // A collider sits on its own object's body, so the collider's object is the body's.
    Entry entry{
        &colliderOf(fixtureA).object(), &colliderOf(fixtureB).object(), trigger, {}, {}, 0, {}};
    if (trigger) {
        if (fixtureA.IsSensor() && !fixtureB.IsSensor()) {
            // The object that entered hears of it first.
            std::swap(entry.first, entry.second);
        }
        queued_.push_back(entry);
        return;
    }
    const b2Body& bodyA = *fixtureA.GetBody();
    const b2Body& bodyB = *fixtureB.GetBody();
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    entry.pointCount = contact->GetManifold()->pointCount;
    entry.normal = fromB2(manifold.normal);
    // Velocities before the step's collision response: how hard the two met.
    b2Vec2 relative = bodyB.GetLinearVelocity() - bodyA.GetLinearVelocity();
    if (entry.pointCount > 0) {
        relative.SetZero();
        for (int i = 0; i < entry.pointCount; ++i) {
            const b2Vec2 p = manifold.points[i];
            entry.points[static_cast<std::size_t>(i)] = fromB2(p);
            relative +=
                bodyB.GetLinearVelocityFromWorldPoint(p) - bodyA.GetLinearVelocityFromWorldPoint(p);
        }
        relative *= 1.0f / static_cast<float>(entry.pointCount);
    }
    entry.relativeVelocity = fromB2(relative);
    queued_.push_back(entry);
}

void ContactQueue::EndContact(b2Contact* contact)
{
    const b2Fixture& fixtureA = *contact->GetFixtureA();
    const b2Fixture& fixtureB = *contact->GetFixtureB();
    const std::size_t index =
        find(fixtureA.GetBody(), fixtureB.GetBody(), fixtureA.IsSensor() || fixtureB.IsSensor());
    if (index < touching_.size() && --touching_[index].pieces == 0) {
        touching_[index] = touching_.back();
        touching_.pop_back();
    }
}

void ContactQueue::deliver()
{
    for (std::size_t i = 0; i < queued_.size(); ++i) {
        const Entry entry = queued_[i];
        Object& first = *entry.first;
        Object& second = *entry.second;
        if (entry.trigger) {
            tell(first, [&](Component& c) { c.triggerEnter(second); });
            tell(second, [&](Component& c) { c.triggerEnter(first); });
            continue;
        }
        const Contact forFirst{&second, entry.relativeVelocity, entry.points, entry.pointCount,
                               entry.normal};
        const Contact forSecond{&first, entry.relativeVelocity * -1.0f, entry.points,
                                entry.pointCount, entry.normal * -1.0f};
        tell(first, [&](Component& c) { c.contactStart(forFirst); });
        tell(second, [&](Component& c) { c.contactStart(forSecond); });
    }
    queued_.clear();
}

} // namespace platform
