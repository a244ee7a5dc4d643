#pragma once

#include "engine/store/KeyValueStore.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>

namespace platform {

/// A key-value store that lives only as long as the object: unit tests, and the game's
/// fallback when the save folder cannot be written (progress then lasts until quitting).
class MemoryStore final : public KeyValueStore {
  public:
    std::int32_t getInt(const std::string& key, std::int32_t fallback) override;
    float getFloat(const std::string& key, float fallback) override;
    std::string getText(const std::string& key, const std::string& fallback) override;
    void setInt(const std::string& key, std::int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    void setText(const std::string& key, const std::string& value) override;
    void setInts(const IntEntries& entries) override;
    bool hasKey(const std::string& key) override;
    void deleteAll() override;

  private:
    // The alternatives follow the order of ValueKind.
    using Value = std::variant<std::int32_t, float, std::string>;

    template <class T> T read(const std::string& key, const T& fallback) const;

    std::unordered_map<std::string, Value> values_;
};

} // namespace platform
