/*
 * Keeps one Box2D body in step with one game object. Attached colliders build their shapes by
 * calling back into the add functions, which create fixtures tagged with the collider's address.
 * beforeStep() carries changes of the object into Box2D, and afterStep() writes the simulated pose
 * back to the object. The seen and written fields record what was last exchanged, so that a pose
 * written in one direction is not mistaken for a change in the other.
 */
#include "engine/physics/PhysicsBody.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorldImpl.hpp"
#include "engine/physics/ShapeGeometry.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {

namespace {

/// Below half a pixel a shape cannot collide reliably (Box2D's contact slop).
constexpr float minFeature = b2_linearSlop;
/// Points closer than this are merged, with room to spare above Box2D's own limit.
constexpr float minGap = 1.5f * b2_linearSlop;
// Area of a square whose side is the smallest usable feature.
constexpr float minArea = minFeature * minFeature;

b2Vec2 toB2(Vec2 v)
{
    return {v.x, v.y};
}

Vec2 scaleOf(const Object& object)
{
    const Vec3 s = object.lossyScale();
    return {s.x, s.y};
}

// The address serves as the fixture's tag: removeFixtures() finds a collider's pieces by it, and
// the contact queue casts it back to the collider.
std::uintptr_t keyOf(const Collider2D& collider)
{
    return reinterpret_cast<std::uintptr_t>(&collider);
}

/// Makes a chain from the points as given and again in reverse order: Box2D's chains stop
/// bodies only on one side, and a barrier must hold whichever side a rider comes from. Each
/// chain keeps its ghost corners, so bodies slide from segment to segment without catching.
void makeChains(const std::vector<b2Vec2>& points, bool loop, b2ChainShape& forward,
                b2ChainShape& backward)
{
    std::vector<b2Vec2> reversed(points.rbegin(), points.rend());
    const auto count = static_cast<int32>(points.size());
    if (loop) {
        forward.CreateLoop(points.data(), count);
        backward.CreateLoop(reversed.data(), count);
        return;
    }
    // An open chain has no neighbours at its ends, so each ghost corner extends the end segment
    // straight on: for (0,0), (1,0) they are (-1,0) and (2,0). Both lambdas need at least two
    // points, which addChain() ensures.
    const auto ghostBefore = [](const std::vector<b2Vec2>& p) { return 2.0f * p[0] - p[1]; };
    const auto ghostAfter = [](const std::vector<b2Vec2>& p) {
        return 2.0f * p[p.size() - 1] - p[p.size() - 2];
    };
    forward.CreateChain(points.data(), count, ghostBefore(points), ghostAfter(points));
    backward.CreateChain(reversed.data(), count, ghostBefore(reversed), ghostAfter(reversed));
}

} // namespace

PhysicsBody::PhysicsBody(PhysicsWorld& world, Object& object, Rigidbody2D* rigidbody)
    : world_(*world.impl_), object_(object), rigidbody_(rigidbody)
{
    const Vec3 p = object.position();
    b2BodyDef def;
    def.position.Set(p.x, p.y);
    def.angle = object.rotation() * degToRad;
    def.enabled = object.activeInHierarchy();
    if (rigidbody != nullptr) {
        def.type = typeOf(rigidbody->type_);
        def.linearVelocity = toB2(rigidbody->initialVelocity_);
        def.angularVelocity =
            rigidbody->fixedRotation_ ? 0.0f : rigidbody->initialAngularVelocity_ * degToRad;
        def.linearDamping = rigidbody->linearDrag_;
        def.angularDamping = rigidbody->angularDrag_;
        def.gravityScale = rigidbody->gravityScale_;
        def.fixedRotation = rigidbody->fixedRotation_;
    } else {
        def.type = b2_staticBody;
    }
    body_ = world_.world.CreateBody(&def);
    // Records the state the body was created from, so the first beforeStep() reacts only to
    // changes made after this point.
    seenVersion_ = object.transformVersion();
    seenLayer_ = object.layer();
    seenScale_ = scaleOf(object);
    writtenPosition_ = def.position;
    writtenAngle_ = def.angle;
    // The body remembers its slot in the world's list so that the destructor can remove it without
    // a search.
    index_ = world_.bodies.size();
    world_.bodies.push_back(this);
}

PhysicsBody::~PhysicsBody()
{
    // Colliders may outlive the body; clearing their pointer keeps them from calling into a
    // destroyed one.
    for (Collider2D* collider : colliders_) {
        collider->body_ = nullptr;
    }
    world_.world.DestroyBody(body_);
    // Swap with the last entry and pop: the moved body must learn its new index, or its own
    // removal would hit the wrong slot. If this body is the last, the assignments change nothing.
    PhysicsBody* last = world_.bodies.back();
    world_.bodies[index_] = last;
    last->index_ = index_;
    world_.bodies.pop_back();
}

b2BodyType PhysicsBody::typeOf(BodyType type)
{
    switch (type) {
    case BodyType::Dynamic:
        return b2_dynamicBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        return b2_staticBody;
    }
    return b2_staticBody;
}

void PhysicsBody::attach(Collider2D& collider)
{
    // A collider sits on one body at a time. Leaving the old one comes first, since leaveBody()
    // ends by clearing body_, which would undo the assignment below.
    if (collider.body_ != nullptr) {
        collider.leaveBody();
    }
    collider.body_ = this;
    colliders_.push_back(&collider);
    collider.buildShape(*this, seenScale_);
    applyMass();
}

void PhysicsBody::detach(Collider2D& collider)
{
    removeFixtures(collider);
    std::erase(colliders_, &collider);
    collider.body_ = nullptr;
    applyMass();
}

void PhysicsBody::rebuild(Collider2D& collider)
{
    removeFixtures(collider);
    collider.buildShape(*this, seenScale_);
    applyMass();
}

void PhysicsBody::addBox(const Collider2D& collider, Vec2 centre, Vec2 halfSize)
{
    if (halfSize.x < minFeature || halfSize.y < minFeature) {
        skipShape();
        return;
    }
    b2PolygonShape box;
    box.SetAsBox(halfSize.x, halfSize.y, toB2(centre), 0.0f);
    addFixture(collider, box);
}

void PhysicsBody::addCircle(const Collider2D& collider, Vec2 centre, float radius)
{
    if (radius < minFeature) {
        skipShape();
        return;
    }
    b2CircleShape circle;
    circle.m_p = toB2(centre);
    circle.m_radius = radius;
    addFixture(collider, circle);
}

void PhysicsBody::addPolygon(const Collider2D& collider, std::span<const Vec2> outline)
{
    // Box2D polygons must be convex and have a limited number of corners, so the outline is split.
    // The limit passed here is also the size of the corners buffer below.
    const auto pieces = convexPieces(outline, b2_maxPolygonVertices, minGap, minArea);
    if (pieces.empty()) {
        skipShape();
        return;
    }
    std::array<b2Vec2, b2_maxPolygonVertices> corners;
    for (const auto& piece : pieces) {
        std::transform(piece.begin(), piece.end(), corners.begin(), toB2);
        b2PolygonShape polygon;
        polygon.Set(corners.data(), static_cast<int32>(piece.size()));
        addFixture(collider, polygon);
    }
}

void PhysicsBody::addChain(const Collider2D& collider, std::span<const Vec2> points, bool loop)
{
    const std::vector<Vec2> welded = weldPoints(points, minGap, loop);
    // Counted after welding, as merging close points may leave too few: a closed loop needs three
    // corners, an open chain two.
    if (welded.size() < (loop ? 3u : 2u)) {
        skipShape();
        return;
    }
    std::vector<b2Vec2> corners(welded.size());
    std::transform(welded.begin(), welded.end(), corners.begin(), toB2);
    b2ChainShape forward;
    b2ChainShape backward;
    makeChains(corners, loop, forward, backward);
    addFixture(collider, forward);
    addFixture(collider, backward);
}

void PhysicsBody::addFixture(const Collider2D& collider, const b2Shape& shape)
{
    b2FixtureDef def;
    def.shape = &shape;
    // Trigger areas carry no weight, so they do not shift a rider's centre of mass.
    def.density = collider.isTrigger() ? 0.0f : 1.0f;
    def.friction = collider.friction();
    def.restitution = collider.restitution();
    def.isSensor = collider.isTrigger();
    def.filter = filter();
    def.userData.pointer = keyOf(collider);
    // Box2D copies the shape into the fixture, which is why callers can pass shapes that live on
    // their stack.
    body_->CreateFixture(&def);
}

void PhysicsBody::removeFixtures(const Collider2D& collider)
{
    b2Fixture* fixture = body_->GetFixtureList();
    while (fixture != nullptr) {
        // Fetched before the fixture may be destroyed, since its link to the next one goes with
        // it.
        b2Fixture* next = fixture->GetNext();
        if (fixture->GetUserData().pointer == keyOf(collider)) {
            body_->DestroyFixture(fixture);
        }
        fixture = next;
    }
}

void PhysicsBody::skipShape() const
{
    Log::line("physics: a collider on " + object_.path() + " is too small to collide; skipped");
}

b2Filter PhysicsBody::filter() const
{
    b2Filter f;
    // One bit per layer: layer 3 gives 1 << 3 = 8. The category has 16 bits, so a layer must lie
    // in 0..15 to be represented.
    f.categoryBits = static_cast<std::uint16_t>(1u << static_cast<unsigned>(object_.layer()));
    f.maskBits = world_.masks[static_cast<std::size_t>(object_.layer())];
    return f;
}

void PhysicsBody::applyMass()
{
    if (rigidbody_ == nullptr || body_->GetType() != b2_dynamicBody) {
        return;
    }
    // Box2D recomputes mass from the fixtures' densities when they change, so the configured mass
    // has to be applied again after each attach, detach or rebuild. The reset yields the natural
    // values; inertia is then scaled with the mass. With fixtures weighing 2 and a configured mass
    // of 6, the inertia is tripled and the centre of mass stays where the shapes put it.
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    // Box2D makes a body without weighty shapes weigh 1 with no rotational inertia, so the
    // ratio is always defined.
    data.I *= rigidbody_->mass_ / data.mass;
    data.mass = rigidbody_->mass_;
    body_->SetMassData(&data);
}

void PhysicsBody::refilter()
{
    const b2Filter f = filter();
    for (b2Fixture* fixture = body_->GetFixtureList(); fixture != nullptr;
         fixture = fixture->GetNext()) {
        fixture->SetFilterData(f);
    }
}

void PhysicsBody::followObject()
{
    seenVersion_ = object_.transformVersion();
    const Vec2 scale = scaleOf(object_);
    // Scale is baked into the fixtures, so a change means building them all anew. Mass is applied
    // once, after the last collider.
    if (!(scale == seenScale_)) {
        seenScale_ = scale;
        for (Collider2D* collider : colliders_) {
            removeFixtures(*collider);
            collider->buildShape(*this, seenScale_);
        }
        applyMass();
    }
    const Vec3 p = object_.position();
    const float angle = object_.rotation() * degToRad;
    // The version also changes for reasons that leave the pose alone, such as a new scale; the
    // transform is then not set again.
    if (p.x == writtenPosition_.x && p.y == writtenPosition_.y && angle == writtenAngle_) {
        return;
    }
    writtenPosition_.Set(p.x, p.y);
    writtenAngle_ = angle;
    body_->SetTransform(writtenPosition_, angle);
    if (body_->GetType() != b2_staticBody) {
        // A sleeping body dropped onto another must notice it.
        body_->SetAwake(true);
    }
}

void PhysicsBody::beforeStep()
{
    const bool live = object_.activeInHierarchy();
    if (live != body_->IsEnabled()) {
        body_->SetEnabled(live);
    }
    // Forces gathered for a switched-off object are dropped rather than saved up. seenVersion_
    // stays as it was, so a move made meanwhile is still picked up once the object is live again.
    if (!live) {
        if (rigidbody_ != nullptr) {
            rigidbody_->pendingForce_ = {};
        }
        return;
    }
    if (object_.transformVersion() != seenVersion_) {
        followObject();
    }
    if (object_.layer() != seenLayer_) {
        seenLayer_ = object_.layer();
        refilter();
    }
    if (rigidbody_ != nullptr && !(rigidbody_->pendingForce_ == Vec2{})) {
        // Passing true wakes a sleeping body, which would otherwise ignore the force. Clearing the
        // sum afterwards makes it act for one step only.
        body_->ApplyForceToCenter(toB2(rigidbody_->pendingForce_), true);
        rigidbody_->pendingForce_ = {};
    }
}

void PhysicsBody::afterStep()
{
    // A step does not move static or disabled bodies, so there is no pose to bring back.
    if (body_->GetType() == b2_staticBody || !body_->IsEnabled()) {
        return;
    }
    const b2Vec2 p = body_->GetPosition();
    const float angle = body_->GetAngle();
    // A body at rest leaves its object untouched, which also keeps the transform version
    // unchanged.
    if (p.x == writtenPosition_.x && p.y == writtenPosition_.y && angle == writtenAngle_) {
        return;
    }
    writtenPosition_ = p;
    writtenAngle_ = angle;
    // World to local through the parent; the object keeps its own depth.
    Vec3 local = object_.localPosition();
    float rotation = angle * radToDeg;
    if (const Object* parent = object_.parent()) {
        const Vec3 inParent = parent->inverseTransformPoint({p.x, p.y, 0.0f});
        local.x = inParent.x;
        local.y = inParent.y;
        // World angle minus the parent's: a body at 90 degrees under a parent at 30 gets a local
        // rotation of 60.
        rotation -= parent->rotation();
    } else {
        local.x = p.x;
        local.y = p.y;
    }
    object_.setLocalPosition(local);
    object_.setLocalRotation(rotation);
    // Taken after both setters, so that the next beforeStep() does not treat this write as a move
    // made by game code.
    seenVersion_ = object_.transformVersion();
}

} // namespace platform
