/*
 * Releases the context if it is current, destroys it, and only then closes the device it belongs
 * to.
 */
#include "devices/openal/OpenAlNative.hpp"

namespace platform {

OpenAlNative::~OpenAlNative()
{
    if (context != nullptr) {
        if (alcGetCurrentContext() == context) {
            alcMakeContextCurrent(nullptr);
        }
        alcDestroyContext(context);
    }
    if (device != nullptr) {
        alcCloseDevice(device);
    }
}

} // namespace platform
