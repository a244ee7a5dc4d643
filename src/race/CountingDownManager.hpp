#pragma once

#include "engine/core/Component.hpp"

namespace platform {
class Animator;
class AudioSource;
class Object;
} // namespace platform

namespace race {

/// The countdown before a race: its clip ("countingFL") plays the three counts and the go
/// signal and, at the go, starts every rider and the timers at one shared game time. Lives on the
/// countdown object next to its animator; the clip's events call the operations below by name.
/// A name kept from the original design: docs/names.md says what it is.
class CountingDownManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    CountingDownManager();

    /// Switches the countdown on and raises "countingFL".
    void animatorStartCounting();
    void playCodo3();
    void playCodo2();
    void playCodo1();
    void playCodoGo();
    /// Starts all riders, then counts the race's start in the statistics.
    void setOnAllCars();
    /// Clears "countingFL" and switches the countdown off.
    void animatorEndCounting();

    // Scene references, wired by the scene builder.
    platform::Animator* animator = nullptr;
    platform::Object* gameMngrObj = nullptr;
    platform::AudioSource* codo3 = nullptr;
    platform::AudioSource* codo2 = nullptr;
    platform::AudioSource* codo1 = nullptr;
    platform::AudioSource* codoGo = nullptr;

  private:
    static void play(platform::AudioSource* source);
};

} // namespace race
