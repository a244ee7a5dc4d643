/*
 * Builds an OpenAL output that mixes only when asked: open looks up the extension's functions,
 * opens the device and creates its context, then render pulls frames through the stored function
 * pointer. One OpenAlNative holds the handles from the start, so a return after a failed step
 * closes whatever was already opened. On success the base class takes the handles over, and render
 * reaches them through it.
 */
#include "devices/openal/OpenAlLoopbackDevice.hpp"

#include "devices/openal/OpenAlNative.hpp"
#include "engine/core/Log.hpp"

namespace platform {

std::unique_ptr<OpenAlLoopbackDevice> OpenAlLoopbackDevice::open(int sampleRate)
{
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        Log::line("sound: OpenAL has no loopback output");
        return nullptr;
    }
    const auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto native = std::make_unique<OpenAlNative>();
    native->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || native->renderSamples == nullptr) {
        Log::line("sound: OpenAL has no loopback output");
        return nullptr;
    }
    native->device = openLoopback(nullptr);
    if (native->device == nullptr) {
        Log::line("sound: OpenAL cannot open a loopback output");
        return nullptr;
    }
    // Name and value pairs, ended by the 0. Stereo and float fix the layout that render's buffer
    // relies on: two floats a frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    native->context = alcCreateContext(native->device, attributes);
    if (native->context == nullptr) {
        Log::line("sound: OpenAL cannot render stereo float at that rate");
        return nullptr;
    }
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<OpenAlLoopbackDevice>(
        new OpenAlLoopbackDevice(std::move(native), sampleRate));
}

OpenAlLoopbackDevice::OpenAlLoopbackDevice(std::unique_ptr<OpenAlNative> native, int sampleRate)
    : OpenAlAudioDevice(std::move(native)), sampleRate_(sampleRate)
{
}

std::vector<float> OpenAlLoopbackDevice::render(std::size_t frames)
{
    // At 44100 Hz, 441 frames fill 882 floats and move the sound on by 10 ms.
    std::vector<float> out(frames * 2);
    makeCurrent();
    native().renderSamples(native().device, out.data(), static_cast<ALCsizei>(frames));
    return out;
}

} // namespace platform
