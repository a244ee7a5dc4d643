#pragma once

#include "engine/core/Math.hpp"
#include "engine/render/Display.hpp"

#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Renderer;

namespace platform {

class SdlRenderer;

/// Draws into a 720 x 1280 software surface with no window or display at all, for tests and
/// --headless runs; the same renderer as the window, so screenshots match.
class HeadlessDisplay : public Display {
  public:
    /// Makes the surface and its software renderer; `error` receives the reason on failure.
    static std::unique_ptr<HeadlessDisplay> open(std::string& error);
    ~HeadlessDisplay() override;
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    /// Nothing to read: input comes from the script runner.
    DisplayEvents pollEvents(Input& input) override;
    void draw(const Scene& scene) override;
    std::optional<std::string> screenshot(const Scene& scene, const std::string& path) override;
    float textWidth(const Text& text) override;

    /// The last drawn frame's pixel at (x, y) in interface pixels, y counted from the TOP row as
    /// on screen; transparent black outside.
    Color pixel(int x, int y) const;
    /// The renderer that draws into the surface (for its copy cache's switch and figures).
    SdlRenderer& renderer() { return *drawer_; }

  private:
    HeadlessDisplay(SDL_Surface* surface, SDL_Renderer* renderer);

    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlRenderer> drawer_;
};

} // namespace platform
