/*
 * Finds the required references still null in a scene and reports them. The tree is walked from
 * the root, parents before children; each component fills a References object, and each field that
 * object holds as unset becomes one line of text. requireWiring logs the lines and then asserts
 * that there are none.
 */
#include "engine/core/References.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

#include <cassert>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace platform {

namespace {

/// The component's class name without its namespaces.
std::string classOf(const Component& component)
{
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangled name comes from malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw type name is used, so the report still names something.
    std::string name = status == 0 && plain ? plain.get() : mangled;
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void collect(const Object& object, std::vector<std::string>& out)
{
    for (const auto& component : object.components()) {
        // A fresh collector for each component keeps one component's unset fields from being
        // reported under the next.
        References refs;
        component->references(refs);
        for (const std::string& field : refs.unset()) {
            out.push_back(object.path() + ": " + classOf(*component) + "." + field);
        }
    }
    for (const auto& child : object.children()) {
        collect(*child, out);
    }
}

} // namespace

void References::required(std::string_view field, const void* value)
{
    if (value == nullptr) {
        unset_.emplace_back(field);
    }
}

void References::optional(std::string_view field, const void* value)
{
    (void)field;
    (void)value;
}

std::vector<std::string> unwiredReferences(const Scene& scene)
{
    std::vector<std::string> out;
    // Walking reads the scene without changing it; the root is only reachable through the
    // non-const accessor.
    collect(const_cast<Scene&>(scene).root(), out);
    return out;
}

void requireWiring(const Scene& scene)
{
    const std::vector<std::string> unwired = unwiredReferences(scene);
    for (const std::string& reference : unwired) {
        // Logging comes before the assert so that the log holds the full list.
        Log::line("unwired reference: " + reference);
    }
    assert(unwired.empty() && "every required scene reference is wired by the scene builder");
}

} // namespace platform
