/*
 * Caches a route sensor's two end points in world space, once at start and again whenever readEnds
 * is called.
 */
#include "race/RouteSensorManager.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "engine/physics/BoxCollider2D.hpp"

namespace race {

void RouteSensorManager::start()
{
    bc = object().get<platform::BoxCollider2D>();
    readEnds();
}

void RouteSensorManager::readEnds()
{
    if (leftSideObj != nullptr) {
        leftV3 = leftSideObj->position();
        // With both ends at z 0, a point interpolated between them stays at z 0 too.
        leftV3.z = 0.0f;
    }
    if (rightSideObj != nullptr) {
        rightV3 = rightSideObj->position();
        rightV3.z = 0.0f;
    }
    left = leftV3.xy();
    right = rightV3.xy();
}

void RouteSensorManager::references(platform::References& refs) const
{
    refs.required("leftSideObj", leftSideObj);
    refs.required("rightSideObj", rightSideObj);
}

} // namespace race
