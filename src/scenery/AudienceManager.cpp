#include "scenery/AudienceManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/References.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "scenery/BananasTypesFans.hpp"
#include "scenery/GrandpaManager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace scenery {

namespace {

/// The shortest text that reads back as the same float ("0.1", "-0.8333333").
std::string floatText(float value)
{
    // Fewest significant digits that read back exactly, but never fewer than the whole part
    // needs, so 100 stays "100" (the web's C++ library has no float std::to_chars).
    char buffer[32];
    const float magnitude = std::fabs(value);
    int digits = 1;
    // Counts the digits of the whole part: 123.4 passes 10 and 100, so the search starts at 3
    // digits, where "123" fails to read back, and ends at 4 with "123.4".
    for (float whole = 10.0f; magnitude >= whole && digits < 9; whole *= 10.0f) {
        ++digits;
    }
    for (; digits < 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) {
            return buffer;
        }
    }
    // Nine significant digits identify every float, so no read-back test is needed here; NaN also
    // ends up here, since it never compares equal.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

} // namespace

bool AudienceManager::makeFans(std::int32_t _lvl, std::int32_t _trackNr,
                               const std::vector<platform::Object*>& _opponent)
{
    clearFansList();
    // One more colour every ten levels: level 1 gives 2, level 35 gives 5, and from level 60 on it
    // stays at 8.
    typeFansRange = std::min(_lvl / 10 + 2, 8);
    platform::Log::line("audience _trackNr: " + std::to_string(_trackNr));
    switch (_trackNr) {
    case 0:
        fansDownStand0(_lvl);
        fansKidsRight(_lvl);
        fansKidsLeft(_lvl);
        break;
    case 1:
        makeFansTrack2(_lvl);
        break;
    case 2:
        makeGrandpa(_opponent);
        makeFansTrack3(_lvl);
        break;
    default:
        // The old crowd is already gone at this point, so an unknown track number leaves the track
        // empty and the result is still true.
        platform::Log::line("audience _trackNr problem....");
        break;
    }
    return true;
}

// Forgets the pointers as well as destroying the objects, so a second call in a row finds nothing
// left to destroy.
bool AudienceManager::clearFansList()
{
    for (platform::Object* fan : fansList) {
        scene().destroy(*fan);
    }
    fansList.clear();
    if (tmpGrandpa != nullptr) {
        scene().destroy(*tmpGrandpa);
        tmpGrandpa = nullptr;
    }
    return true;
}

std::string_view AudienceManager::getBigFanSpriteName(int _nrFan)
{
    return BananasTypesFans::getFanBigName(_nrFan);
}

bool AudienceManager::levelTest(std::int32_t _lvl) const
{
    // The draw is taken at every place, so the crowd's random sequence does not depend on the
    // level; a draw of exactly 1 must not leave a gap in a level-100 crowd.
    const bool drawn = scene().random().value() * 100.0f < static_cast<float>(_lvl);
    return drawn || _lvl >= 100;
}

platform::Object& AudienceManager::createFan(bool _small, float _x, float _y, float _q,
                                             std::optional<std::int32_t> _orderInLayer)
{
    const int colour = scene().random().range(0, typeFansRange);
    platform::Object& fan = _small ? scene().instantiate(fanSmallPre, "fanSmall", &object())
                                   : scene().instantiate(fanBigPre, "fanBig", &object());
    fan.setPosition({_x, _y, 0.0f});
    // The table's turn is the z part of the quaternion (0, 0, q, 1) before normalising.
    fan.setLocalRotation(2.0f * std::atan(_q) * platform::radToDeg);
    if (auto* renderer = fan.get<platform::SpriteRenderer>()) {
        const std::string_view name = _small ? BananasTypesFans::getFanSmallName(colour)
                                             : BananasTypesFans::getFanBigName(colour);
        if (fansAtlas != nullptr) {
            renderer->setSprite(fansAtlas->find(name));
        }
        if (_orderInLayer) {
            renderer->setDrawOrder(*_orderInLayer);
        }
    }
    fansList.push_back(&fan);
    return fan;
}

void AudienceManager::fansDownStand0(std::int32_t _lvl)
{
    float x = -3.4f + scene().random().range(0.01f, 0.3f);
    while (x < 3.4f) {
        const float y = scene().random().range(-6.025f, -5.975f);
        if (levelTest(_lvl)) {
            const float q = std::abs(x + (-3.4f)) / (-6.8f) * 0.2f + 0.1f;
            createFan(false, x, y, q, std::nullopt);
        }
        x += scene().random().range(0.4f, 0.5f);
    }
}

void AudienceManager::fansKidsRight(std::int32_t _lvl)
{
    float y = -5.0f + scene().random().range(0.01f, 0.1f);
    while (y < 5.0f) {
        const float x = scene().random().range(3.6f, 3.7f);
        // The middle of the right side is left empty.
        if (levelTest(_lvl) && (y > 1.0f || y < -2.0f)) {
            const float q = std::abs(y - 5.0f) / (-10.0f) + 1.5f;
            createFan(true, x, y, q, std::nullopt);
        }
        y += scene().random().range(0.4f, 0.6f);
    }
}

void AudienceManager::fansKidsLeft(std::int32_t _lvl)
{
    float y = -5.0f + scene().random().range(0.01f, 0.1f);
    while (y < 5.0f) {
        const float x = scene().random().range(-3.66f, -3.55f);
        if (levelTest(_lvl)) {
            const float q = std::abs(y - 5.0f) / 10.0f - 1.5f;
            createFan(true, x, y, q, std::nullopt);
        }
        y += scene().random().range(0.4f, 0.6f);
    }
}

void AudienceManager::makeFansTrack2(std::int32_t _lvl)
{
    for (const FanPlace& p : fansTrack2Places) {
        makeOneFan(_lvl, p.hwSize, p.posX, p.spreadPosX, p.posY, p.spreadPosY, p.rotateZ,
                   p.spreadRotateZ, p.orderInLayer);
    }
}

void AudienceManager::makeFansTrack3(std::int32_t _lvl)
{
    for (const FanPlace& p : fansTrack3Places) {
        makeOneFan(_lvl, p.hwSize, p.posX, p.spreadPosX, p.posY, p.spreadPosY, p.rotateZ,
                   p.spreadRotateZ, p.orderInLayer);
    }
}

void AudienceManager::makeOneFan(std::int32_t _lvl, std::int32_t _hwSize, float _posX,
                                 float _spreadPosX, float _posY, float _spreadPosY, float _rotateZ,
                                 float _spreadRotateZ, std::int32_t _orderInLayer)
{
    if (!levelTest(_lvl)) {
        return;
    }
    const float dx = scene().random().range(-_spreadPosX, _spreadPosX);
    const float dy = scene().random().range(-_spreadPosY, _spreadPosY);
    const float dr = scene().random().range(-_spreadRotateZ, _spreadRotateZ);
    const float q = (_rotateZ + dr) / 90.0f;
    platform::Log::line("makeOneFam tmpRotateZ: " + floatText(q));
    createFan(_hwSize == 1, _posX + dx, _posY + dy, q, _orderInLayer);
}

// Overwrites tmpGrandpa, so the previous grandpa must have been cleared first, as makeFans does.
void AudienceManager::makeGrandpa(const std::vector<platform::Object*>& _opponent)
{
    // The template keeps its own place relative to the audience.
    tmpGrandpa = &scene().instantiate(grandpaPre, "grandpa", &object());
    if (auto* grandpa = tmpGrandpa->get<GrandpaManager>()) {
        grandpa->setOpponent(_opponent);
        grandpa->randomRotation();
    }
}

void AudienceManager::references(platform::References& refs) const
{
    refs.required("fansAtlas", fansAtlas);
}

} // namespace scenery
