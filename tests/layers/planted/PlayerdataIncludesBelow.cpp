// Planted in playerdata's place: includes of the folders below it, which must build, so the
// refusals above are the include folders' doing and not a broken planting.
#include "engine/core/Scene.hpp"
#include "playerdata/PlayerData.hpp"
#include "scenery/BananasTypes.hpp"
#include "services/HouseAdService.hpp"
