#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace platform {

/// The OpenAL handles behind one sound device: the output (a sound card or a loopback into
/// memory) and its context. Closes both when it goes. Seen only by the OpenAL devices' sources,
/// so the rest of the engine never includes OpenAL's headers.
struct OpenAlNative {
    OpenAlNative() = default;
    ~OpenAlNative();
    OpenAlNative(const OpenAlNative&) = delete;
    OpenAlNative& operator=(const OpenAlNative&) = delete;

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    /// Set for a loopback output: mixes the next frames into a caller's buffer.
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
};

} // namespace platform
