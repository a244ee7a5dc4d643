// Planted in playerdata's place: a game folder reaching past the engine to the SQLite device.
// It must not build.
#include "devices/sqlite/SqliteStore.hpp"
