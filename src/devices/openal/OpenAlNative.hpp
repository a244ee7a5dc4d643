#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// The browser's OpenAL (Web Audio) has no extensions header and no loopback output.
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#endif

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
