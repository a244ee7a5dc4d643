/*
 * Moves a race recording between disk and memory, both ways as one block of bytes in binary mode.
 * Reading passes three gates in turn (open, decode, version), and the first to fail fills `why`
 * and ends the read; writing reports failure through the log instead.
 */
#include "app/ReplayFile.hpp"

#include "engine/core/Log.hpp"

#include <fstream>
#include <iterator>

namespace app {

std::optional<platform::RaceRecording> readReplayFile(const std::string& path,
                                                      const std::string& version, std::string& why)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read '" + path + "'";
        return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<platform::RaceRecording> recording =
        platform::RaceRecording::decode(bytes, error);
    if (!recording) {
        why = "'" + path + "' cannot be played: " + error;
        return std::nullopt;
    }
    // The version is compared as plain text, so 1.2 and 1.2.0 would count as different.
    if (recording->version != version) {
        why = "'" + path + "' was recorded by Banana Racer " + recording->version +
              " and this is Banana Racer " + version + "; only the same version rides it the same";
        return std::nullopt;
    }
    return recording;
}

bool writeReplayFile(const std::string& path, const platform::RaceRecording& recording)
{
    const std::string bytes = recording.encode();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after the close because buffered bytes may fail only when flushed. A failed open or
    // write leaves the stream failed too, so this one test covers all three steps.
    if (!out) {
        platform::Log::line("record: cannot write '" + path + "'");
        return false;
    }
    platform::Log::line("record: wrote " + std::to_string(bytes.size()) + " bytes to " + path);
    return true;
}

} // namespace app
