#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// The kinds of value a key can hold; a key holds one kind at a time, the last one written.
enum class ValueKind { Int, Float, Text };

/// Keys and int values written together by `KeyValueStore::setInts`.
using IntEntries = std::vector<std::pair<std::string, std::int32_t>>;

/// The persistent key-value store that keeps the player's progress from one run to the next.
///
/// Every write is committed before it returns; nothing is batched. Reads never fail: an
/// absent key, or a key last written with another kind, gives the caller's fallback. A write
/// that the device refuses (disk full, read-only) is logged and the game goes on.
/// Main thread only. Owned by the application; it outlives scene reloads.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    /// The int under `key`; `fallback` when absent or stored with another kind.
    virtual std::int32_t getInt(const std::string& key, std::int32_t fallback) = 0;
    /// The float under `key`; `fallback` when absent or stored with another kind.
    virtual float getFloat(const std::string& key, float fallback) = 0;
    /// The text under `key`; `fallback` when absent or stored with another kind.
    virtual std::string getText(const std::string& key, const std::string& fallback) = 0;

    /// Stores an int under `key`, replacing any value of any kind; committed at once.
    virtual void setInt(const std::string& key, std::int32_t value) = 0;
    /// Stores a float under `key`, replacing any value of any kind; committed at once.
    virtual void setFloat(const std::string& key, float value) = 0;
    /// Stores a text under `key`, replacing any value of any kind; committed at once.
    virtual void setText(const std::string& key, const std::string& value) = 0;

    /// Stores every entry as an int in one commit: after a crash either all of them are
    /// there or none (a guarded value and its check value must never part).
    virtual void setInts(const IntEntries& entries) = 0;

    /// Whether `key` holds a value of any kind.
    virtual bool hasKey(const std::string& key) = 0;
    /// Removes every key; committed at once.
    virtual void deleteAll() = 0;

    /// A message for the player that the store raised since the last call (the save file
    /// locked by another program for a long time, say), or empty. Main thread only.
    virtual std::string takeNotice() { return {}; }
    /// Seconds until `takeNotice` may have a message (a game loop that sleeps wakes for it);
    /// infinity when none is coming. Main thread only.
    virtual double secondsUntilNotice() { return std::numeric_limits<double>::infinity(); }
};

} // namespace platform
