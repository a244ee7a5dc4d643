/*
 * Packs a race recording into a compact byte string, reads it back, and answers whether an input
 * was held in a given frame. Writer and Reader mirror each other: the bytes carry no field names,
 * so decode must read in exactly the order in which encode writes. Integers take a variable number
 * of bytes, frame lengths are stored as runs, and held inputs as the positions where they change.
 * A failed read sets a flag that stays set, so decode can read on and refuse the whole recording
 * at its end.
 */
#include "engine/replay/RaceRecording.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

namespace {

constexpr const char* magic = "banana-racer race\n";
/// Past these a file is not one of ours, whatever it says.
constexpr std::uint64_t maxFrames = 60u * 60u * 60u;
// Longest text the reader accepts, checked before the text is copied.
constexpr std::uint64_t maxText = 4096;
/// How a run of frames is kept (the low two bits of its first number).
constexpr std::uint64_t kindLoneMicroseconds = 0;
constexpr std::uint64_t kindRunMicroseconds = 1;
// The value 3 belongs to no kind: decode turns it into a run of 0 and refuses it.
constexpr std::uint64_t kindRunBits = 2;

// Interleaves the signs so that small negative numbers stay short as a varint: 0, -1, 1, -2 become
// 0, 1, 2, 3.
std::uint64_t zigzag(std::int64_t v)
{
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

std::int64_t unzigzag(std::uint64_t v)
{
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

class Writer {
  public:
    // Seven bits a byte, lowest first, with the top bit set on every byte but the last: 300
    // becomes the bytes 0xAC 0x02.
    void varint(std::uint64_t v)
    {
        while (v >= 0x80) {
            out_ += static_cast<char>((v & 0x7f) | 0x80);
            v >>= 7;
        }
        out_ += static_cast<char>(v);
    }
    void signedVarint(std::int64_t v) { varint(zigzag(v)); }
    void text(const std::string& s)
    {
        varint(s.size());
        out_ += s;
    }
    // Keeps the exact bit pattern, so the value read back is identical and not merely close.
    void bits(float f)
    {
        std::uint32_t b = 0;
        std::memcpy(&b, &f, sizeof b);
        varint(b);
    }
    void state(const RandomState& s)
    {
        varint(s.seed);
        varint(s.draws);
        varint(s.effectStreams);
    }
    // Stores the gaps between positions: 5, 9, 20 is written as the count 3, then 5, 4, 11. The
    // list must be ascending, or the unsigned difference wraps.
    void indices(const std::vector<std::uint32_t>& list)
    {
        varint(list.size());
        std::uint32_t last = 0;
        for (std::uint32_t i : list) {
            varint(i - last);
            last = i;
        }
    }
    // Moves the buffer out, so this is the last call on a writer.
    std::string take() { return std::move(out_); }

  private:
    std::string out_;
};

// Holds a reference to the input, which must outlive the reader. After a failed read ok() stays
// false, and the value returned is a zero or an empty text that must not be taken as data.
class Reader {
  public:
    explicit Reader(const std::string& in) : in_(in) {}
    bool ok() const { return ok_; }
    std::uint64_t varint()
    {
        std::uint64_t v = 0;
        // At most ten bytes are read; a number that still continues after them is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            if (pos_ >= in_.size()) {
                ok_ = false;
                return 0;
            }
            const auto byte = static_cast<unsigned char>(in_[pos_++]);
            v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) {
                return v;
            }
        }
        ok_ = false;
        return 0;
    }
    std::int64_t signedVarint() { return unzigzag(varint()); }
    std::string text()
    {
        const std::uint64_t n = varint();
        // pos_ never passes the end of the input, so the subtraction cannot wrap.
        if (!ok_ || n > maxText || n > in_.size() - pos_) {
            ok_ = false;
            return {};
        }
        // Checked against what is left above, so it fits a size on every build.
        const auto length = static_cast<std::size_t>(n);
        std::string s = in_.substr(pos_, length);
        pos_ += length;
        return s;
    }
    float bits()
    {
        const std::uint64_t v = varint();
        if (v > std::numeric_limits<std::uint32_t>::max()) {
            ok_ = false;
            return 0.0f;
        }
        const auto b = static_cast<std::uint32_t>(v);
        float f = 0.0f;
        std::memcpy(&f, &b, sizeof f);
        return f;
    }
    RandomState state()
    {
        RandomState s;
        s.seed = varint();
        s.draws = varint();
        s.effectStreams = varint();
        return s;
    }
    // `limit` bounds both the number of entries and each position, so a damaged count cannot make
    // the list grow without end.
    std::vector<std::uint32_t> indices(std::uint64_t limit)
    {
        const std::uint64_t n = varint();
        std::vector<std::uint32_t> list;
        if (!ok_ || n > limit) {
            ok_ = false;
            return list;
        }
        std::uint64_t at = 0;
        for (std::uint64_t i = 0; i < n && ok_; ++i) {
            at += varint();
            if (at > limit) {
                ok_ = false;
            }
            list.push_back(static_cast<std::uint32_t>(at));
        }
        return list;
    }
    bool atEnd() const { return pos_ == in_.size(); }

  private:
    const std::string& in_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Counts the flips at or before `index`; an odd count means on. With the flips 5 and 9, frame 5
// has one (on), frame 8 one (on) and frame 9 two (off). The search needs the list sorted.
bool flippedOn(const std::vector<std::uint32_t>& flips, std::size_t index)
{
    const auto passed = std::upper_bound(flips.begin(), flips.end(), index) - flips.begin();
    return passed % 2 == 1;
}

/// A frame length that is a whole number of microseconds (a window's measured frame) is kept as
/// that count; any other (a headless 1/60 s) by its bits.
std::optional<std::int64_t> wholeMicroseconds(float dt)
{
    const double us = std::round(static_cast<double>(dt) * 1e6);
    // The last test repeats decode's own conversion, so a length is kept as microseconds only if
    // it comes back bit for bit. The float 1/60 rounds to 16667, which reads back as 0.016667, a
    // different float, and so goes by its bits.
    if (us < 0.0 || us > 1e7 || static_cast<float>(us / 1e6) != dt) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(us);
}

} // namespace

// Rounds to nanoseconds first, then cuts: 1.234 held as slightly less still gives 1234, while
// 1.2349 gives 1234 too.
std::int64_t wholeMilliseconds(double seconds)
{
    return std::llround(seconds * 1e9) / 1000000;
}

// The first entry wins if a name occurs twice.
std::string RaceRecording::setting(const std::string& name, const std::string& fallback) const
{
    for (const auto& [key, value] : settings) {
        if (key == name) {
            return value;
        }
    }
    return fallback;
}

bool RaceRecording::touchAt(std::size_t index) const
{
    return flippedOn(touchFlips, index);
}

bool RaceRecording::autopilotAt(std::size_t index) const
{
    return flippedOn(autopilotFlips, index);
}

std::string RaceRecording::encode() const
{
    Writer w;
    w.text(magic);
    w.text(version);
    w.signedVarint(track);
    w.signedVarint(level);
    w.state(atLoad);
    w.state(atStart);
    w.bits(accumulatorAtStart);
    w.varint(settings.size());
    for (const auto& [key, value] : settings) {
        w.text(key);
        w.text(value);
    }
    // Frames as runs of one length: a headless race is a handful of bytes. A window's frame is
    // its length in microseconds against the one before, with the kind in the low two bits:
    // a lone frame mostly fits two bytes.
    w.varint(frames.size());
    // Moves only with microsecond runs; a run kept by bits leaves it alone, and decode must do the
    // same. Frames of 16667, 16667 and 16700 µs give a delta of 16667 with a run of 2, then a lone
    // delta of 33, written as 264 in two bytes.
    std::int64_t lastUs = 0;
    for (std::size_t i = 0; i < frames.size();) {
        std::size_t run = 1;
        while (i + run < frames.size() && frames[i + run] == frames[i]) {
            ++run;
        }
        if (const std::optional<std::int64_t> us = wholeMicroseconds(frames[i])) {
            const auto delta = zigzag(*us - lastUs);
            lastUs = *us;
            if (run == 1) {
                w.varint(delta << 2 | kindLoneMicroseconds);
            } else {
                w.varint(delta << 2 | kindRunMicroseconds);
                w.varint(run);
            }
        } else {
            // Here the upper bits hold the run's length rather than a delta: 600 equal frames give
            // 2402, followed by the float.
            w.varint(static_cast<std::uint64_t>(run) << 2 | kindRunBits);
            w.bits(frames[i]);
        }
        i += run;
    }
    w.indices(touchFlips);
    w.indices(autopilotFlips);
    w.signedVarint(place);
    w.signedVarint(raceMs);
    w.signedVarint(bestLapMs);
    return w.take();
}

std::optional<RaceRecording> RaceRecording::decode(const std::string& bytes, std::string& error)
{
    Reader r(bytes);
    if (r.text() != magic || !r.ok()) {
        error = "it is not a Banana Racer race recording";
        return std::nullopt;
    }
    RaceRecording rec;
    rec.version = r.text();
    rec.track = static_cast<std::int32_t>(r.signedVarint());
    rec.level = static_cast<std::int32_t>(r.signedVarint());
    rec.atLoad = r.state();
    rec.atStart = r.state();
    rec.accumulatorAtStart = r.bits();
    const std::uint64_t settingCount = r.varint();
    // The loop stops at 256 entries. With a larger count the next number read is not the frame
    // count, but the check below refuses the recording anyway.
    for (std::uint64_t i = 0; i < settingCount && i < 256 && r.ok(); ++i) {
        std::string key = r.text();
        std::string value = r.text();
        rec.settings.emplace_back(std::move(key), std::move(value));
    }
    const std::uint64_t frameCount = r.varint();
    if (settingCount > 256 || frameCount > maxFrames) {
        error = "it is damaged (too many settings or frames)";
        return std::nullopt;
    }
    std::int64_t lastUs = 0;
    // A head read past the end comes back as 0 and passes for a lone frame; the loop then stops
    // and the final check refuses the recording.
    while (r.ok() && rec.frames.size() < frameCount) {
        const std::uint64_t head = r.varint();
        const std::uint64_t kind = head & 3u;
        std::uint64_t run = 1;
        float dt = 0.0f;
        if (kind == kindRunBits) {
            run = head >> 2;
            dt = r.bits();
        } else if (kind == kindLoneMicroseconds || kind == kindRunMicroseconds) {
            lastUs += unzigzag(head >> 2);
            dt = static_cast<float>(static_cast<double>(lastUs) / 1e6);
            run = kind == kindRunMicroseconds ? r.varint() : 1;
        } else {
            run = 0;
        }
        // Comparing with the room left keeps the list from growing past frameCount, however large
        // a run the bytes claim.
        if (run == 0 || run > frameCount - rec.frames.size() || !std::isfinite(dt) || dt < 0.0f) {
            error = "it is damaged (a bad run of frames)";
            return std::nullopt;
        }
        rec.frames.insert(rec.frames.end(), static_cast<std::size_t>(run), dt);
    }
    rec.touchFlips = r.indices(frameCount);
    rec.autopilotFlips = r.indices(frameCount);
    rec.place = static_cast<std::int32_t>(r.signedVarint());
    rec.raceMs = r.signedVarint();
    rec.bestLapMs = r.signedVarint();
    // Catches every failed read since the signature in one place, along with leftover bytes.
    if (!r.ok() || !r.atEnd()) {
        error = "it is damaged (cut short or with bytes after its end)";
        return std::nullopt;
    }
    return rec;
}

} // namespace platform
