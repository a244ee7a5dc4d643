/*
 * Renders scenes with SDL's software renderer into a surface in memory, which can then be saved as
 * a PNG or read back pixel by pixel. `open` builds the surface and the renderer on top of it and
 * hands both to the display, which owns them from then on. `pixel` reads whatever the last `draw`
 * or `screenshot` left in the surface.
 */
#include "devices/headless/HeadlessDisplay.hpp"

#include "devices/sdl/SdlRenderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace platform {

namespace {
constexpr int kWidth = 720;
constexpr int kHeight = 1280;
} // namespace

std::unique_ptr<HeadlessDisplay> HeadlessDisplay::open(std::string& error)
{
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        error = std::string("cannot make the drawing surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        // The renderer does not own its surface, so the surface is freed by hand here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
    return std::unique_ptr<HeadlessDisplay>(new HeadlessDisplay(surface, renderer));
}

HeadlessDisplay::HeadlessDisplay(SDL_Surface* surface, SDL_Renderer* renderer)
    : surface_(surface), renderer_(renderer), drawer_(std::make_unique<SdlRenderer>(renderer))
{
}

HeadlessDisplay::~HeadlessDisplay()
{
    // Released in reverse order of creation: the drawer uses the renderer, and the renderer draws
    // into the surface.
    drawer_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

DisplayEvents HeadlessDisplay::pollEvents(Input& input)
{
    (void)input;
    return {};
}

void HeadlessDisplay::draw(const Scene& scene)
{
    drawer_->draw(scene);
    // Runs the renderer's queued commands into the surface.
    SDL_RenderPresent(renderer_);
}

float HeadlessDisplay::textWidth(const Text& text)
{
    return drawer_->textWidth(text);
}

std::optional<std::string> HeadlessDisplay::screenshot(const Scene& scene, const std::string& path)
{
    // Draws afresh, so the file shows `scene` whatever was drawn before.
    draw(scene);
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        return "cannot write " + path + ": " + IMG_GetError();
    }
    return std::nullopt;
}

Color HeadlessDisplay::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    // Rows are `pitch` bytes apart, which may be more than the width times 4.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    constexpr float k = 1.0f / 255.0f;
    return {r * k, g * k, b * k, a * k};
}

} // namespace platform
