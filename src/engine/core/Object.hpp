#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Scene;

/// A scene object: name, tag, physics layer, active flag, ordered children, a transform and
/// components. The scene owns every object through its parent; pointers to objects stay
/// valid until the end of the frame in which the object is destroyed.
///
/// Transform: local position (world units, or interface units under a canvas), rotation about
/// the axis out of the screen in degrees counter-clockwise, and scale; world values are
/// derived through the parents.
class Object {
  public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Scene& scene() const { return *scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    /// Physics layer 0..15; the scene's collision matrix decides which layers meet.
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return active_; }
    /// Active itself and all of its parents.
    bool activeInHierarchy() const;
    /// Switching off drops the timed sequences of its components and stops its physics,
    /// sounds and particles; switching on starts components that have not started yet.
    void setActive(bool on);
    /// Marked for destruction at the end of the frame.
    bool destroyed() const { return destroyed_; }

    Object* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Object& child(std::size_t index) const { return *children_[index]; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    /// Direct child by name, or nullptr.
    Object* findChild(std::string_view name) const;
    /// Descendant by a path of names joined by '/', each step a direct child; nullptr if absent.
    Object* find(std::string_view path) const;
    /// First descendant (depth first, children in order) with the name, or nullptr.
    Object* findDescendant(std::string_view name) const;
    /// Makes a new empty child at the end of the children.
    Object& addChild(std::string name);
    /// Moves this object under another parent, keeping its local transform.
    void setParent(Object& newParent);
    /// Position among its parent's children.
    std::size_t siblingIndex() const;
    /// Full path of names from the root's children down, joined by '/'.
    std::string path() const;

    // Transform.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    /// World position; setting it computes the local position through the parents.
    Vec3 position() const;
    void setPosition(Vec3 p);
    /// World rotation in degrees, counter-clockwise.
    float rotation() const;
    void setRotation(float degrees);
    /// World scale as the product of the local scales.
    Vec3 lossyScale() const;
    /// The object's local up axis in world space (unit length): a rider's heading.
    Vec2 up() const;
    /// The object's local x axis in world space (unit length).
    Vec2 right() const;
    /// World position of a point given in this object's local space.
    Vec3 transformPoint(Vec3 local) const;
    /// Local position (in this object's space) of a world point.
    Vec3 inverseTransformPoint(Vec3 world) const;
    /// Bumped on every transform change of this object, so physics notices teleports.
    std::uint32_t transformVersion() const { return transformVersion_; }

    /// Adds a component made in place; it starts before its first frame (see Component).
    template <class T, class... Args> T& add(Args&&... args)
    {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    /// First component of the type, or nullptr.
    template <class T> T* get() const
    {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    /// First component of the type on this object or its descendants (depth first), or nullptr.
    template <class T> T* getInChildren() const
    {
        if (T* t = get<T>()) {
            return t;
        }
        for (const auto& ch : children_) {
            if (T* t = ch->getInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    void attach(std::unique_ptr<Component> component);
    void notifyActive(bool active);
    void markDestroyed();
    void transformChanged();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool destroyed_ = false;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    float localRotation_ = 0.0f;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    std::uint32_t transformVersion_ = 0;
};

} // namespace platform
