// Planted in playerdata's place: the save's folder reaching up to a screen. It must not build.
#include "screens/MainMenuManager.hpp"
