#include "engine/render/DevicePicture.hpp"

namespace platform {

bool loadDevicePicture(void* /*deviceTexture*/, const std::string& /*name*/)
{
    // The desktop rasterises all of its art into memory (devices/sdl/AssetLoader.cpp).
    return false;
}

} // namespace platform
