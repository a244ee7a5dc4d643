#pragma once

// The race may use the scenery below it.
#include "scenery/Lookup.hpp"
