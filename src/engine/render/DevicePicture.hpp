#pragma once

#include <string>

namespace platform {

/// Gives the display device's texture `deviceTexture` (its own handle, an `SDL_Texture*` for the
/// SDL renderer, made at the picture's size as RGBA) the picture named `name` that the device
/// loads itself (see Texture::onDevice): on the web, the page's art, which the browser fetches and
/// decodes straight into the texture, at once when it has it and as soon as it comes otherwise
/// (the texture is transparent until then). False where the device has no such pictures (the
/// desktop, whose art is always in memory). Implemented by the system's own devices.
bool loadDevicePicture(void* deviceTexture, const std::string& name);

} // namespace platform
