/*
 * Asks fontconfig for the installed font that comes closest to a pattern and returns its file
 * path, or an empty string when the configuration, the pattern or the match fails.
 */
#include "engine/render/FontFile.hpp"

#include <fontconfig/fontconfig.h>

namespace platform {

std::string fontFile(const char* pattern)
{
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return path;
    }
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (pat != nullptr) {
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pat, &result);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                // `file` points into `match`, so the path is copied before the pattern is
                // destroyed.
                path = reinterpret_cast<const char*>(file);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    FcConfigDestroy(config);
    return path;
}

} // namespace platform
