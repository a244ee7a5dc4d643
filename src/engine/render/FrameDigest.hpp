#pragma once

#include <cstdint>

namespace platform {

class Scene;

/// A fingerprint of everything the renderer reads to draw the scene: the cameras, each picture
/// and particle it would draw (sprite, texture version, place, turn, size, colour, order, mask),
/// the masks, and the interface (canvases, images, texts, pressed looks). Two frames with the
/// same digest draw the same picture, so a window that already shows a frame need not draw it
/// again. It walks the scene the way `SdlRenderer` does: whatever the renderer starts reading
/// must be added here too.
std::uint64_t frameDigest(const Scene& scene);

} // namespace platform
