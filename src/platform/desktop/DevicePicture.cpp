#include "platform/sdl/DevicePicture.hpp"

namespace platform {

bool loadDevicePicture(SDL_Texture* /*texture*/, const std::string& /*name*/)
{
    // The desktop rasterises all of its art into memory (platform/sdl/AssetLoader.cpp).
    return false;
}

} // namespace platform
