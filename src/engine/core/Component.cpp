/*
 * Reaches the scene through the owning object and runs operations exposed by name.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Object.hpp"

namespace platform {

Scene& Component::scene() const
{
    return object_->scene();
}

bool Component::callOperation(std::string_view name)
{
    // Searched in order of exposure, so of two equal names only the first runs.
    for (auto& [opName, op] : operations_) {
        if (opName == name) {
            op();
            return true;
        }
    }
    return false;
}

void Component::expose(std::string name, std::function<void()> operation)
{
    operations_.emplace_back(std::move(name), std::move(operation));
}

} // namespace platform
