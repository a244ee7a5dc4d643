#pragma once

// A scenery header that reaches up into the race: the layer check must refuse it.
#include "race/TrackManager.hpp"
