/*
 * Keeps the values in a hash map of variants, where a write replaces the whole entry and so its
 * kind too; the typed getters share one template that gives the fallback for an absent key or
 * another kind.
 */
#include "engine/store/MemoryStore.hpp"

namespace platform {

template <class T> T MemoryStore::read(const std::string& key, const T& fallback) const
{
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return fallback;
    }
    // get_if gives null when the entry holds another alternative, so an int 3 read through
    // getFloat yields the fallback, not 3.0.
    const T* value = std::get_if<T>(&found->second);
    return value != nullptr ? *value : fallback;
}

std::int32_t MemoryStore::getInt(const std::string& key, std::int32_t fallback)
{
    return read<std::int32_t>(key, fallback);
}

float MemoryStore::getFloat(const std::string& key, float fallback)
{
    return read<float>(key, fallback);
}

std::string MemoryStore::getText(const std::string& key, const std::string& fallback)
{
    return read<std::string>(key, fallback);
}

void MemoryStore::setInt(const std::string& key, std::int32_t value)
{
    values_[key] = value;
}

void MemoryStore::setFloat(const std::string& key, float value)
{
    values_[key] = value;
}

void MemoryStore::setText(const std::string& key, const std::string& value)
{
    values_[key] = value;
}

void MemoryStore::setInts(const IntEntries& entries)
{
    // When a key is repeated, its last entry wins.
    for (const auto& [key, value] : entries) {
        values_[key] = value;
    }
}

bool MemoryStore::hasKey(const std::string& key)
{
    return values_.contains(key);
}

void MemoryStore::deleteAll()
{
    values_.clear();
}

} // namespace platform
