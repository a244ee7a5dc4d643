// Planted in the engine's place: the engine reaching up to a game rule. It must not build.
#include "race/TrackManager.hpp"
