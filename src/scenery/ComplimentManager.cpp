#include "scenery/ComplimentManager.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"

namespace scenery {

std::int32_t ComplimentManager::collHwMnBands = 0;
std::int32_t ComplimentManager::collHwMnOpponents = 0;
std::int32_t ComplimentManager::sensorsHwMn = 0;
std::int32_t ComplimentManager::sensorNr = 0;
std::int32_t ComplimentManager::sensorLastColl = 0;
std::int32_t ComplimentManager::sensorLastNr = -1;
std::int32_t ComplimentManager::sensorNoCollisionCount = 0;
std::int32_t ComplimentManager::trackNr = 0;
platform::Animator* ComplimentManager::animator = nullptr;
ComplimentManager* ComplimentManager::animatorHolder = nullptr;

ComplimentManager::ComplimentManager()
{
    expose("animatorComplimet01End", [this] { animatorComplimet01End(); });
    expose("animatorComplimet02End", [this] { animatorComplimet02End(); });
}

ComplimentManager::~ComplimentManager()
{
    // A reload frees the old race screen; the static starts must not reach its animator (which
    // may already be gone with the object, so only its holder is compared).
    if (animatorHolder == this) {
        animator = nullptr;
        animatorHolder = nullptr;
    }
}

void ComplimentManager::start()
{
    // Both flags stay down here: the race screen starts at the first race, after the race's
    // reset, so raising them now would praise a lap nobody has ridden yet.
    animator = object().get<platform::Animator>();
    animatorHolder = this;
}

void ComplimentManager::resetCollisionCounter(std::int32_t _trackNr,
                                              platform::Object* _complimentObj)
{
    trackNr = _trackNr;
    if (_complimentObj != nullptr) {
        if (auto* own = _complimentObj->get<ComplimentManager>()) {
            own->setOffComplimentText();
        }
    }
    collHwMnBands = 0;
    collHwMnOpponents = 0;
    sensorLastColl = 0;
    sensorsHwMn = 0;
    sensorNr = 0;
    sensorNoCollisionCount = 0;
    sensorLastNr = -1;
}

void ComplimentManager::addHwMnCollision(std::string_view _type)
{
    if (_type == "opponent") {
        ++collHwMnOpponents;
    } else if (_type == "band") {
        ++collHwMnBands;
    }
    sensorLastColl = sensorNr;
    sensorNoCollisionCount = 0;
}

void ComplimentManager::checkSensor(std::int32_t _sensorsHwMn, std::int32_t _sensorNr)
{
    sensorsHwMn = _sensorsHwMn;
    // Forward: the next target, or the wrap from the last sensors of the lap to sensor 0.
    const bool forward = _sensorNr > sensorNr || (_sensorNr <= 0 && sensorLastNr > sensorsHwMn - 3);
    if (forward) {
        sensorLastNr = sensorNr;
        sensorNr = _sensorNr;
        ++sensorNoCollisionCount;
    }
    checkCompliments();
}

void ComplimentManager::checkCompliments()
{
    if (sensorNoCollisionCount > sensorsHwMn && sensorNr == 1) {
        animatorComplimet01Start();
        sensorNoCollisionCount = 1;
    }
    if (sensorNr == 7 && trackNr == 1 && sensorNoCollisionCount >= 5 && sensorLastNr == 6) {
        animatorComplimet02Start();
    }
}

void ComplimentManager::setOffComplimentText()
{
    object().setActive(true);
    if (auto* own = object().get<platform::Animator>()) {
        // Lowering the flags stops both clips where they are; the lines are hidden below.
        own->setBool("compliment01FL", false);
        own->setBool("compliment02FL", false);
    }
    for (platform::Object* line : {compliment01text01Obj, compliment01text02Obj,
                                   compliment02text01Obj, compliment02text02Obj}) {
        if (line != nullptr) {
            line->setActive(false);
        }
    }
}

void ComplimentManager::animatorComplimet01Start()
{
    if (animator != nullptr) {
        animator->setBool("compliment01FL", true);
    }
}

void ComplimentManager::animatorComplimet02Start()
{
    if (animator != nullptr) {
        animator->setBool("compliment02FL", true);
    }
}

void ComplimentManager::animatorComplimet01End()
{
    if (animator != nullptr) {
        animator->setBool("compliment01FL", false);
    }
}

void ComplimentManager::animatorComplimet02End()
{
    if (animator != nullptr) {
        animator->setBool("compliment02FL", false);
    }
}

void ComplimentManager::references(platform::References& refs) const
{
    refs.required("compliment01text01Obj", compliment01text01Obj);
    refs.required("compliment01text02Obj", compliment01text02Obj);
    refs.required("compliment02text01Obj", compliment02text01Obj);
    refs.required("compliment02text02Obj", compliment02text02Obj);
}

} // namespace scenery
