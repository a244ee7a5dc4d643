#pragma once

#include <string>

struct SDL_Texture;

namespace platform {

/// Gives `texture` (a static RGBA texture the renderer has just made at the picture's size) the
/// picture named `name` that the device loads itself (see Texture::onDevice): on the web, the
/// page's art, which the browser fetches and decodes straight into the texture, at once when it
/// has it and as soon as it comes otherwise (the texture is transparent until then). False
/// where the device has no such pictures (the desktop, whose art is always in memory).
bool loadDevicePicture(SDL_Texture* texture, const std::string& name);

} // namespace platform
