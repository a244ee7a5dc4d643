#pragma once

#include "engine/core/Component.hpp"

namespace race {

/// Marks the object that holds the race's managers; it has no behaviour of its own.
/// A name kept from the original design: docs/names.md says what it is.
class RaceManager : public platform::Component {};

} // namespace race
