/*
 * Animates a seated figure's face through flags polled in frame(), each cleared when a timed
 * sequence starts and set again by its callback, so a cycle has one sequence pending at a time.
 * start() puts the sheet's sprites on the parts and gathers the eyelid frames that the blink later
 * indexes. setOpponent() supplies the riders; until then the list is empty and the eyes stay put.
 * The target timer changes targetIndex, and lookAtTarget() reads it each frame to slide the eyes.
 */
#include "scenery/GrandpaManager.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/SpriteSheet.hpp"

#include <string>

namespace scenery {

namespace {

// A missing part or a part without a renderer is skipped, so an incomplete figure still gets its
// other sprites.
void showSprite(platform::Object* part, const platform::SpriteSheet& sheet, const char* name)
{
    if (part == nullptr) {
        return;
    }
    if (auto* renderer = part->get<platform::SpriteRenderer>()) {
        renderer->setSprite(sheet.find(name));
    }
}

/// Moves `from` in a straight line towards `to` by at most `maxStep`, stopping on it.
platform::Vec3 moveTowards(platform::Vec3 from, platform::Vec3 to, float maxStep)
{
    // Scales the whole offset by step over distance: with 0.2 to go and a step of 0.05, a quarter
    // of `d` is added. Returning `to` itself on the last step prevents overshoot and jitter around
    // the goal.
    const platform::Vec3 d = to - from;
    const float distance = d.length();
    if (distance <= maxStep || distance == 0.0f) {
        return to;
    }
    return from + d * (maxStep / distance);
}

} // namespace

void GrandpaManager::attached()
{
    // The generator is built from the scene's, so it has to wait until the component is attached;
    // both random timers and randomRotation() draw from it.
    random_ = platform::EffectRandom(scene().random());
}

void GrandpaManager::start()
{
    // The renderer is fetched before the sheet check, so it is set even when there is no sheet and
    // the frames stay null.
    if (eyelidsObj != nullptr) {
        eyelidsSR = eyelidsObj->get<platform::SpriteRenderer>();
    }
    if (grandpaAtlas == nullptr) {
        return;
    }
    showSprite(eyeBckrObj, *grandpaAtlas, "eyeBckr");
    showSprite(eyeLObj, *grandpaAtlas, "eyeL");
    showSprite(eyeRObj, *grandpaAtlas, "eyeR");
    showSprite(eyebrownLObj, *grandpaAtlas, "brL");
    showSprite(eyebrownRObj, *grandpaAtlas, "brR");
    showSprite(bodyObj, *grandpaAtlas, "body");
    showSprite(eyelidsObj, *grandpaAtlas, "brQ1");
    for (std::size_t i = 0; i < eyelids.size(); ++i) {
        // Index 0 holds brQ1 and index 4 holds brQ5; startEyelidStep() relies on this order.
        eyelids[i] = grandpaAtlas->find("brQ" + std::to_string(i + 1));
    }
}

void GrandpaManager::frame()
{
    // While a step is pending the first test fails, so the blink timer can also restart during a
    // blink; a hit then only sets blinkFL again.
    if (blinkFL && eyelidsAnimationFrameFL) {
        startEyelidStep();
    } else if (randomBlinkFL) {
        startBlinkTimer();
    }
    lookAtTarget();
    if (randomTargetFL) {
        startTargetTimer();
    }
}

void GrandpaManager::setOpponent(const std::vector<platform::Object*>& _opponent)
{
    opponent = _opponent;
    // With four riders the player is index 3. An empty list gives -1, which lookAtTarget()
    // rejects.
    bumniIndex = static_cast<std::int32_t>(opponent.size()) - 1;
    targetIndex = bumniIndex;
}

void GrandpaManager::randomRotation()
{
    object().setLocalRotation(object().localRotation() + random_.range(0.0f, 10.0f));
}

platform::Vec2 GrandpaManager::eyeTarget(platform::Vec3 _p)
{
    // A rider at (10, 50) gives (0.085, 0.162). The negative y factor lowers the eyes as the rider
    // moves up the track.
    return {_p.x * 0.0085f, _p.y * (-0.00286f) + 0.305f};
}

void GrandpaManager::startEyelidStep()
{
    eyelidsAnimationFrameFL = false;
    scene().startSequence(*this, {{0.04f, [this] {
                                       // The number was already advanced by the previous step, so
                                       // it can arrive as 5 or -1 and must be brought back before
                                       // it indexes the array. A first blink shows 0 1 2 3 4, then
                                       // 4 3 2 1 0, then 0 once more as it ends; the closing step
                                       // leaves the number at 1, where the next blink starts.
                                       if (eyelidsFrameNr > 4) {
                                           eyelidsFrameNr = 4;
                                           eyelidsFrameDirection = -1;
                                       } else if (eyelidsFrameNr < 0) {
                                           blinkFL = false;
                                           eyelidsFrameNr = 0;
                                           eyelidsFrameDirection = 1;
                                       }
                                       if (eyelidsSR != nullptr) {
                                           eyelidsSR->setSprite(
                                               eyelids[static_cast<std::size_t>(eyelidsFrameNr)]);
                                       }
                                       eyelidsAnimationFrameFL = true;
                                       eyelidsFrameNr += eyelidsFrameDirection;
                                   }}});
}

void GrandpaManager::startBlinkTimer()
{
    randomBlinkFL = false;
    scene().startSequence(*this, {{1.0f, [this] {
                                       if (random_.value() < 0.15f) {
                                           blinkFL = true;
                                       }
                                       randomBlinkFL = true;
                                   }}});
}

void GrandpaManager::startTargetTimer()
{
    randomTargetFL = false;
    scene().startSequence(*this, {{randomTargetWaitTime, [this] {
                                       if (random_.value() < 0.25f) {
                                           targetIndex = random_.range(0, bumniIndex);
                                       }
                                       // Set after the draw, so the new target decides how long
                                       // the next wait is; the sequence now ending used the old
                                       // value.
                                       randomTargetWaitTime =
                                           targetIndex == bumniIndex ? 5.0f : 0.5f;
                                       randomTargetFL = true;
                                   }}});
}

void GrandpaManager::lookAtTarget()
{
    if (eyesObj == nullptr || targetIndex < 0 ||
        targetIndex >= static_cast<std::int32_t>(opponent.size())) {
        return;
    }
    // The list holds plain pointers, so a rider destroyed during the race is checked for here and
    // the eyes rest where they are.
    const platform::Object* rider = opponent[static_cast<std::size_t>(targetIndex)];
    if (rider == nullptr || rider->destroyed()) {
        return;
    }
    const platform::Vec2 eyes = eyeTarget(rider->position());
    tmpEyePosX = eyes.x;
    tmpEyePosY = eyes.y;
    targetEyePosition = {tmpEyePosX, tmpEyePosY, eyesObj->localPosition().z};
    // Scaling by the frame time keeps the speed independent of frame rate: 0.05 units/s over a
    // 0.02 s frame is a step of 0.001.
    maxEyeDistanceDelta = eyeSpeed * scene().time().deltaTime;
    eyesObj->setLocalPosition(
        moveTowards(eyesObj->localPosition(), targetEyePosition, maxEyeDistanceDelta));
}

void GrandpaManager::references(platform::References& refs) const
{
    refs.required("grandpaAtlas", grandpaAtlas);
    refs.required("eyeBckrObj", eyeBckrObj);
    refs.required("eyesObj", eyesObj);
    refs.required("eyeLObj", eyeLObj);
    refs.required("eyeRObj", eyeRObj);
    refs.required("eyebrownLObj", eyebrownLObj);
    refs.required("eyebrownRObj", eyebrownRObj);
    refs.required("bodyObj", bodyObj);
    refs.required("eyelidsObj", eyelidsObj);
}

} // namespace scenery
