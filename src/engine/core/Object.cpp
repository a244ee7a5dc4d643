/*
 * Implements a tree in which each parent owns its children and components. Only local transforms
 * are stored; world values are worked out on request by walking up the parents. Changes to a
 * transform or to the active flag travel the other way, down through the subtree, so that
 * descendants and their components learn of them.
 */
#include "engine/core/Object.hpp"

#include "engine/core/Scene.hpp"

#include <algorithm>
#include <cassert>

namespace platform {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Object::~Object()
{
    // Children first, then components, so a component's destructor still sees its object whole.
    children_.clear();
    components_.clear();
}

void Object::setLayer(int layer)
{
    assert(layer >= 0 && layer < 16);
    layer_ = layer;
}

bool Object::activeInHierarchy() const
{
    for (const Object* o = this; o != nullptr; o = o->parent_) {
        if (!o->active_) {
            return false;
        }
    }
    return true;
}

void Object::setActive(bool on)
{
    if (active_ == on) {
        return;
    }
    // Under an inactive parent the object is inactive before and after, so only its own flag
    // changes and nobody is told. The flag takes effect when the parent is switched on and
    // notifyActive walks down.
    const bool parentsActive = parent_ == nullptr || parent_->activeInHierarchy();
    active_ = on;
    if (!parentsActive) {
        return;
    }
    // The scene hears of the switch-off before the components do.
    if (!on) {
        scene_->objectDeactivated(*this);
    }
    notifyActive(on);
}

void Object::notifyActive(bool active)
{
    for (auto& c : components_) {
        if (c->started_) {
            c->activeChanged(active);
        }
    }
    for (auto& ch : children_) {
        // A child switched off by itself stays inactive whatever its parents do, so its whole
        // subtree is skipped.
        if (ch->active_) {
            ch->notifyActive(active);
        }
    }
}

Object* Object::findChild(std::string_view name) const
{
    for (const auto& ch : children_) {
        if (ch->name_ == name) {
            return ch.get();
        }
    }
    return nullptr;
}

Object* Object::find(std::string_view path) const
{
    const Object* current = this;
    // Each round takes one name off the front: "a/b" looks up "a", then "b" within it. An empty
    // path returns this object, and among children of the same name the first wins.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        current = current->findChild(step);
        if (current == nullptr) {
            return nullptr;
        }
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(current);
}

Object* Object::findDescendant(std::string_view name) const
{
    for (const auto& ch : children_) {
        if (ch->name_ == name) {
            return ch.get();
        }
        // The first child's whole subtree is searched before the second child, so a deep match
        // there beats a direct child further on.
        if (Object* found = ch->findDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

Object& Object::addChild(std::string name)
{
    auto child = std::make_unique<Object>(*scene_, std::move(name));
    child->parent_ = this;
    children_.push_back(std::move(child));
    // The reference outlasts later growth of children_, since the vector moves only the owning
    // pointers.
    return *children_.back();
}

void Object::setParent(Object& newParent)
{
    // A root has no parent holding it, so it cannot be moved. The new parent must not be this
    // object or one of its descendants, or the tree would become a cycle that owns itself.
    assert(parent_ != nullptr);
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& p) { return p.get() == this; });
    assert(it != siblings.end());
    // Ownership is taken out before the erase, which would otherwise destroy this object.
    std::unique_ptr<Object> self = std::move(*it);
    siblings.erase(it);
    parent_ = &newParent;
    newParent.children_.push_back(std::move(self));
    // The local values stay the same, but the world transform now depends on other parents.
    transformChanged();
}

std::size_t Object::siblingIndex() const
{
    if (parent_ == nullptr) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

std::string Object::path() const
{
    // The root's name is left out, so the result can be given to find on the root.
    if (parent_ == nullptr) {
        return {};
    }
    const std::string above = parent_->path();
    return above.empty() ? name_ : above + "/" + name_;
}

void Object::setLocalPosition(Vec3 p)
{
    localPosition_ = p;
    transformChanged();
}

void Object::setLocalRotation(float degrees)
{
    localRotation_ = degrees;
    transformChanged();
}

void Object::setLocalScale(Vec3 s)
{
    localScale_ = s;
    transformChanged();
}

Vec3 Object::transformPoint(Vec3 local) const
{
    // The order is scale, turn, then shift. With scale 2, rotation 90 and position (5, 0), the
    // local point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    const Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    const Vec2 turned = rotated(scaled, localRotation_);
    const Vec3 inParent{localPosition_.x + turned.x, localPosition_.y + turned.y,
                        localPosition_.z + local.z * localScale_.z};
    return parent_ == nullptr ? inParent : parent_->transformPoint(inParent);
}

Vec3 Object::inverseTransformPoint(Vec3 world) const
{
    // Undoes transformPoint in reverse, outermost parent first: (5, 2) in the example there goes
    // to (0, 2), (2, 0) and back to (1, 0).
    const Vec3 inParent = parent_ == nullptr ? world : parent_->inverseTransformPoint(world);
    const Vec2 offset{inParent.x - localPosition_.x, inParent.y - localPosition_.y};
    const Vec2 unturned = rotated(offset, -localRotation_);
    // An axis scaled to zero has lost its coordinate, so it yields 0 instead of an infinity or
    // NaN.
    const auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safeDiv(unturned.x, localScale_.x), safeDiv(unturned.y, localScale_.y),
            safeDiv(inParent.z - localPosition_.z, localScale_.z)};
}

Vec3 Object::position() const
{
    return parent_ == nullptr ? localPosition_ : parent_->transformPoint(localPosition_);
}

void Object::setPosition(Vec3 p)
{
    setLocalPosition(parent_ == nullptr ? p : parent_->inverseTransformPoint(p));
}

float Object::rotation() const
{
    // The sum is not wrapped: 350 under a parent at 20 gives 370.
    float r = localRotation_;
    for (const Object* o = parent_; o != nullptr; o = o->parent_) {
        r += o->localRotation_;
    }
    return r;
}

void Object::setRotation(float degrees)
{
    const float parentRotation = parent_ == nullptr ? 0.0f : parent_->rotation();
    setLocalRotation(degrees - parentRotation);
}

Vec3 Object::lossyScale() const
{
    // Multiplies axis by axis and ignores rotation, so a child turned 90 degrees under a parent
    // scaled (2, 1) still reports (2, 1).
    Vec3 s = localScale_;
    for (const Object* o = parent_; o != nullptr; o = o->parent_) {
        s = {s.x * o->localScale_.x, s.y * o->localScale_.y, s.z * o->localScale_.z};
    }
    return s;
}

Vec2 Object::up() const
{
    return rotated({0.0f, 1.0f}, rotation());
}

Vec2 Object::right() const
{
    return rotated({1.0f, 0.0f}, rotation());
}

void Object::attach(std::unique_ptr<Component> component)
{
    // The owner is set and the component stored before attached runs, so that hook can already
    // reach its object.
    component->object_ = this;
    components_.push_back(std::move(component));
    components_.back()->attached();
    scene_->componentAdded(*components_.back());
}

void Object::markDestroyed()
{
    destroyed_ = true;
    for (auto& ch : children_) {
        ch->markDestroyed();
    }
}

void Object::transformChanged()
{
    // Descendants are bumped too, because their world positions move with this one. The counter
    // can wrap, so compare versions for inequality, not order.
    ++transformVersion_;
    for (auto& ch : children_) {
        ch->transformChanged();
    }
}

} // namespace platform
