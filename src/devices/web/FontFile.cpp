#include "engine/render/FontFile.hpp"

#include <string_view>

namespace platform {

std::string fontFile(const char* pattern)
{
    // A browser has no fontconfig: the web build packs DejaVu Sans's two faces into its data
    // file under /fonts (see cmake/Web.cmake).
    const bool bold = std::string_view(pattern).find("Bold") != std::string_view::npos;
    return bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf";
}

} // namespace platform
