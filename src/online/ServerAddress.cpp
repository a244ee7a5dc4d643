/*
 * Splits a server URL into checked parts and can build the origin string back from them. The
 * parser matches the whole text against one pattern, fills the address field by field, and applies
 * the https rule last, because that rule needs the host already stripped of its brackets.
 */
#include "online/ServerAddress.hpp"

#include <charconv>
#include <regex>

namespace platform {

namespace {

bool isLoopbackHost(const std::string& host)
{
    if (host == "localhost" || host == "::1") {
        return true;
    }
    // The whole host has to match, so 127.0.0.1.example.com does not count as loopback.
    static const std::regex ipv4(R"(127\.\d{1,3}\.\d{1,3}\.\d{1,3})");
    return std::regex_match(host, ipv4);
}

} // namespace

std::string ServerAddress::origin() const
{
    const bool v6 = host.find(':') != std::string::npos;
    return scheme + "://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool ServerAddress::loopback() const
{
    return isLoopbackHost(host);
}

ParsedAddress parseServerAddress(std::string_view url)
{
    static const std::regex form(
        R"(^(https?)://(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9.-]+)(:([0-9]{1,5}))?(/[^?#]*)?$)");
    std::cmatch parts;
    if (!std::regex_match(url.data(), url.data() + url.size(), parts, form)) {
        return {std::nullopt, "not an http:// or https:// address"};
    }
    ServerAddress address;
    address.scheme = parts[1].str();
    address.host = parts[2].str();
    if (address.host.front() == '[') {
        address.host = address.host.substr(1, address.host.size() - 2);
    }
    address.port = address.scheme == "https" ? 443 : 80;
    if (parts[4].matched) {
        const std::string port = parts[4].str();
        // The pattern allows at most five digits, so this cannot overflow an int; 99999 converts
        // and is then refused by the range check.
        std::from_chars(port.data(), port.data() + port.size(), address.port);
        if (address.port < 1 || address.port > 65535) {
            return {std::nullopt, "the port is out of range"};
        }
    }
    address.basePath = parts[5].matched ? parts[5].str() : "";
    // A path of "/api//" becomes "/api", and "/" becomes empty.
    while (!address.basePath.empty() && address.basePath.back() == '/') {
        address.basePath.pop_back();
    }
    if (address.scheme == "http" && !address.loopback()) {
        return {std::nullopt, "a score server on another machine must use https"};
    }
    return {address, ""};
}

} // namespace platform
