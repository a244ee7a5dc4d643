#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class Scene;

/// A component's references to other parts of the scene, as the scene builder wires them.
/// Each component lists its own (`Component::references`): a required one that is still
/// unset after the scene is built is a wiring mistake, which the check below reports by
/// object path, component and field instead of letting it fail silently later; an optional
/// one may stay unset (a part that may be missing, or one filled in later by its own part of
/// the game).
class References {
  public:
    void required(std::string_view field, const void* value);
    /// Listed so that a reader sees every reference; never reported.
    void optional(std::string_view field, const void* value);

    /// The required fields found unset, in listing order.
    const std::vector<std::string>& unset() const { return unset_; }

  private:
    std::vector<std::string> unset_;
};

/// Every required reference left unset in the scene, inactive objects included, as
/// "<object path>: <component>.<field>".
std::vector<std::string> unwiredReferences(const Scene& scene);

/// Logs each unwired reference and stops the program when there is one: the scene builders
/// call it once the scene is built, so a missed wiring shows at the first start.
void requireWiring(const Scene& scene);

} // namespace platform
