#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>
#include <string_view>

namespace platform {
class Animator;
class Object;
} // namespace platform

namespace scenery {

/// Praise for clean riding on the race screen: a full lap without touching anything plays the
/// first compliment, and on the log track (index 1) a clean run from target sensor 6 to 7
/// plays the second. Lives on the race screen's compliment object next to its animator
/// ("compliment01FL", "compliment02FL"), whose clips show the two lines of each compliment and
/// call `animatorComplimet01End` / `animatorComplimet02End` by name at their end.
///
/// The counters are static, one set for the whole game: there is one player's rider and one
/// race screen. They live from `resetCollisionCounter` at a race's start to the next one.
/// A name kept from the original design: docs/names.md says what it is.
class ComplimentManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    ComplimentManager();
    ~ComplimentManager() override;

    /// Takes its own animator for the static compliment starts.
    void start() override;

    /// A race is shown: stores the track index, hides the compliments of the race screen's
    /// compliment object `_complimentObj` (may be missing) and zeroes the counters (the
    /// previous target sensor becomes -1).
    static void resetCollisionCounter(std::int32_t _trackNr, platform::Object* _complimentObj);
    /// The player's rider touched an object with this tag ("opponent", "band" or any other):
    /// the clean run starts over.
    static void addHwMnCollision(std::string_view _type);
    /// The player's rider entered a route sensor; `_sensorNr` is its target sensor after the
    /// entry, `_sensorsHwMn` the track's sensor count.
    static void checkSensor(std::int32_t _sensorsHwMn, std::int32_t _sensorNr);

    /// Shows its own object, stops both compliments and hides their four lines.
    void setOffComplimentText();

    static void animatorComplimet01Start();
    static void animatorComplimet02Start();
    /// End of the first compliment's clip.
    void animatorComplimet01End();
    /// End of the second compliment's clip.
    void animatorComplimet02End();

    /// The counters, read by tests and the debug text.
    static std::int32_t getCollHwMnBands() { return collHwMnBands; }
    static std::int32_t getCollHwMnOpponents() { return collHwMnOpponents; }
    static std::int32_t getSensorNoCollisionCount() { return sensorNoCollisionCount; }
    static std::int32_t getSensorNr() { return sensorNr; }
    static std::int32_t getSensorLastNr() { return sensorLastNr; }
    static std::int32_t getSensorLastColl() { return sensorLastColl; }

    // Scene references, wired by the scene builder: the two lines of each compliment.
    platform::Object* compliment01text01Obj = nullptr;
    platform::Object* compliment01text02Obj = nullptr;
    platform::Object* compliment02text01Obj = nullptr;
    platform::Object* compliment02text02Obj = nullptr;

  private:
    static void checkCompliments();

    static std::int32_t collHwMnBands;
    static std::int32_t collHwMnOpponents;
    static std::int32_t sensorsHwMn;
    static std::int32_t sensorNr;
    static std::int32_t sensorLastColl;
    static std::int32_t sensorLastNr;
    static std::int32_t sensorNoCollisionCount;
    static std::int32_t trackNr;
    /// The compliment object's animator; null until the component has started (and again once
    /// it is gone with its scene).
    static platform::Animator* animator;
    /// The component that took `animator`.
    static ComplimentManager* animatorHolder;
};

} // namespace scenery
