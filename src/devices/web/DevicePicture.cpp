#include "engine/render/DevicePicture.hpp"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <emscripten.h>

namespace platform {

bool loadDevicePicture(void* deviceTexture, const std::string& name)
{
    auto* texture = static_cast<SDL_Texture*>(deviceTexture);
    // The renderer's texture is a WebGL texture: the page decodes the picture's file and uploads
    // it into that texture itself (web/index.html, Module.art), so its pixels never enter the
    // game's memory.
    if (SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) {
        return false;
    }
    GLint id = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
    SDL_GL_UnbindTexture(texture);
    if (id == 0) {
        return false;
    }
    // EM_ASM names its arguments $0, $1 ...
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
    const int asked = EM_ASM_INT(
        {
            if (!Module.art)
                return 0;
            Module.art.upload(UTF8ToString($0), GLctx, GL.textures[$1]);
            return 1;
        },
        name.c_str(), id);
#pragma clang diagnostic pop
    return asked != 0;
}

} // namespace platform
