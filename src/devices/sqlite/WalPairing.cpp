#include "devices/sqlite/WalPairing.hpp"

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<unsigned char>;

std::uint32_t bigEndian(const unsigned char* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

std::optional<Bytes> readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return in.bad() ? std::nullopt : std::optional(std::move(bytes));
}

/// FNV-1a: a page only has to be told apart from another version of itself.
std::uint64_t hashOf(const unsigned char* data, std::size_t size)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

/// The database's page size from its header; 0 when the file is too short to say.
std::size_t pageSizeOf(const Bytes& main)
{
    if (main.size() < 100) {
        return 0;
    }
    const std::size_t size = (static_cast<std::size_t>(main[16]) << 8) | main[17];
    return size == 1 ? 65536 : size;
}

std::vector<std::uint64_t> pageHashes(const Bytes& main, std::size_t pageSize)
{
    std::vector<std::uint64_t> hashes;
    for (std::size_t at = 0; pageSize > 0 && at + pageSize <= main.size(); at += pageSize) {
        hashes.push_back(hashOf(main.data() + at, pageSize));
    }
    return hashes;
}

struct Record {
    std::uint32_t salt1 = 0;
    std::uint32_t salt2 = 0;
    std::size_t pageSize = 0;
    std::vector<std::uint64_t> pages;
    /// Written by a clean close that left no log: any log found later came from elsewhere.
    bool closed = false;
};

/// The word after the page hashes that marks a record of a clean close.
constexpr const char* closedMark = "closed";

std::optional<Record> readRecord(const fs::path& pairFile)
{
    std::ifstream in(pairFile);
    Record r;
    std::size_t count = 0;
    if (!(in >> r.salt1 >> r.salt2 >> r.pageSize >> count) || count > (1u << 20)) {
        return std::nullopt;
    }
    r.pages.resize(count);
    for (std::uint64_t& h : r.pages) {
        if (!(in >> h)) {
            return std::nullopt;
        }
    }
    std::string mark;
    r.closed = (in >> mark) && mark == closedMark;
    return r;
}

fs::path logOf(const fs::path& file)
{
    return file.string() + "-wal";
}

fs::path pairOf(const fs::path& file)
{
    return file.string() + WalPairing::suffix;
}

/// For each page the log holds in its current generation, the hashes of its versions there.
std::vector<std::set<std::uint64_t>> logPages(const Bytes& log, std::size_t pageSize,
                                              std::pair<std::uint32_t, std::uint32_t> salts)
{
    std::vector<std::set<std::uint64_t>> pages;
    constexpr std::size_t headerSize = 32;
    constexpr std::size_t frameHeaderSize = 24;
    for (std::size_t at = headerSize; at + frameHeaderSize + pageSize <= log.size();
         at += frameHeaderSize + pageSize) {
        const unsigned char* frame = log.data() + at;
        if (bigEndian(frame + 8) != salts.first || bigEndian(frame + 12) != salts.second) {
            break; // the rest are frames of an older generation
        }
        const std::uint32_t page = bigEndian(frame);
        if (page == 0) {
            break;
        }
        if (pages.size() < page) {
            pages.resize(page);
        }
        pages[page - 1].insert(hashOf(frame + frameHeaderSize, pageSize));
    }
    return pages;
}

} // namespace

std::optional<std::pair<std::uint32_t, std::uint32_t>> WalPairing::logSalts(const fs::path& file)
{
    std::ifstream in(logOf(file), std::ios::binary);
    std::array<unsigned char, 32> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return std::nullopt;
    }
    const std::uint32_t magic = bigEndian(header.data());
    if (magic != 0x377f0682u && magic != 0x377f0683u) {
        return std::nullopt;
    }
    return std::pair{bigEndian(header.data() + 16), bigEndian(header.data() + 20)};
}

WalPairing::Verdict WalPairing::check(const fs::path& file)
{
    const auto salts = logSalts(file);
    if (!salts) {
        return Verdict::NoLog;
    }
    const auto record = readRecord(pairOf(file));
    if (!record) {
        return Verdict::Unknown;
    }
    const auto main = readAll(file);
    const auto log = readAll(logOf(file));
    if (!main || !log || pageSizeOf(*main) != record->pageSize || record->pageSize == 0) {
        return Verdict::Foreign;
    }
    const std::vector<std::uint64_t> now = pageHashes(*main, record->pageSize);
    if (record->closed) {
        // The game copied its log into the file and removed it when it closed this save: nothing
        // of its own is left to replay.
        return now == record->pages ? Verdict::StrayLog : Verdict::Foreign;
    }
    if (now == record->pages) {
        // The main file is as recorded: the log is its current generation, or the next one
        // started just before a crash kept it from being recorded.
        // A record made with no log at all (after a checkpoint emptied it, or at closing) takes
        // whatever log the next write started.
        const bool noLogThen = record->salt1 == 0 && record->salt2 == 0;
        const bool same = salts->first == record->salt1 && salts->second == record->salt2;
        const bool next = salts->first == record->salt1 + 1u;
        return noLogThen || same || next ? Verdict::Belongs : Verdict::Foreign;
    }
    if (salts->first != record->salt1 || salts->second != record->salt2) {
        return Verdict::Foreign;
    }
    // The main file changed under the recorded generation: only a checkpoint interrupted by a
    // crash does that, and then every changed page is a version of it the log holds.
    const auto logged = logPages(*log, record->pageSize, *salts);
    for (std::size_t page = 0; page < now.size(); ++page) {
        const bool asRecorded = page < record->pages.size() && record->pages[page] == now[page];
        const bool fromLog = page < logged.size() && logged[page].count(now[page]) > 0;
        if (!asRecorded && !fromLog) {
            return Verdict::Foreign;
        }
    }
    return Verdict::Belongs;
}

bool WalPairing::record(const fs::path& file, bool closed)
{
    const auto main = readAll(file);
    if (!main) {
        return false;
    }
    const std::size_t pageSize = pageSizeOf(*main);
    const auto salts = logSalts(file).value_or(std::pair<std::uint32_t, std::uint32_t>{0, 0});
    const std::vector<std::uint64_t> pages = pageHashes(*main, pageSize);
    std::ostringstream text;
    text << salts.first << ' ' << salts.second << ' ' << pageSize << ' ' << pages.size();
    for (const std::uint64_t h : pages) {
        text << ' ' << h;
    }
    if (closed) {
        text << ' ' << closedMark;
    }
    text << '\n';
    const std::string bytes = text.str();
    // Written beside and renamed over the old record, synced first, so a crash leaves the old
    // record or the new one, never half of one.
    const fs::path target = pairOf(file);
    const fs::path temporary = target.string() + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::error_code ec;
        fs::remove(temporary, ec);
        return false;
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace platform
