#pragma once

#include "engine/core/Component.hpp"

namespace race {

/// Marks the object that holds the race's managers; it has no behaviour of its own.
class RaceManager : public platform::Component {};

} // namespace race
