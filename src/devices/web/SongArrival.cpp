#include "engine/audio/OggStream.hpp"

#include "engine/core/Log.hpp"

#include <emscripten.h>

#include <cstdio>
#include <map>
#include <string>
#include <system_error>

namespace platform {

namespace {

enum class Fetch { Waiting, Running, Failed };

/// The songs asked for that are not in the page's data file yet, by their path in its files.
std::map<std::string, Fetch>& fetches()
{
    static std::map<std::string, Fetch> all;
    return all;
}

void arrived(void* arg, void* data, int size)
{
    auto* path = static_cast<std::string*>(arg);
    // Written into the page's file system under the name the game asked for, so the song opens
    // as if it had been packed.
    bool written = false;
    if (std::FILE* out = std::fopen(path->c_str(), "wb")) {
        written = std::fwrite(data, 1, static_cast<std::size_t>(size), out) ==
                  static_cast<std::size_t>(size);
        written = std::fclose(out) == 0 && written;
    }
    if (written) {
        fetches().erase(*path);
        Log::line("sound: the song " + std::filesystem::path(*path).filename().string() +
                  " has come");
    } else {
        fetches()[*path] = Fetch::Failed;
        Log::line("sound: cannot keep the song " + *path);
    }
    delete path;
}

void missed(void* arg)
{
    auto* path = static_cast<std::string*>(arg);
    fetches()[*path] = Fetch::Failed;
    Log::line("sound: cannot fetch the song " + *path + ": it stays silent");
    delete path;
}

} // namespace

bool OggStream::arriving(const std::filesystem::path& file)
{
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        return false;
    }
    const std::string key = file.string();
    auto it = fetches().find(key);
    if (it != fetches().end() && it->second != Fetch::Waiting) {
        return it->second == Fetch::Running;
    }
    // A song waits while the page is still fetching the pictures of the screen in front: on a
    // slow network the pictures come first, and the music joins once they are in.
    const bool picturesComing =
        EM_ASM_INT({ return Module.art && Module.art.pending > 0 ? 1 : 0; });
    if (picturesComing) {
        fetches()[key] = Fetch::Waiting;
        return true;
    }
    // The songs lie beside the page under music/ (cmake/Web.cmake); the browser fetches one
    // while the game runs on.
    const std::string url = "music/" + file.filename().string();
    fetches()[key] = Fetch::Running;
    Log::line("sound: fetching the song " + url);
    emscripten_async_wget_data(url.c_str(), new std::string(key), arrived, missed);
    return true;
}

} // namespace platform
