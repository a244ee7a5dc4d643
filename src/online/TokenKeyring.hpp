#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

/// The desktop's keyring (the Secret Service through libsecret), where the player's score
/// server token is kept when there is one. Calls may wait on D-Bus: the online provider makes
/// them on its worker thread only.
class TokenKeyring {
  public:
    virtual ~TokenKeyring() = default;
    /// Whether a keyring answers in this session (asked once; false without a session bus).
    virtual bool available() = 0;
    /// The token kept for the server, if any.
    virtual std::optional<std::string> load(const std::string& server) = 0;
    /// Keeps the token for the server; false when the keyring refused.
    virtual bool save(const std::string& server, const std::string& token) = 0;
    /// Forgets the token kept for the server (signing out); false when the keyring refused.
    virtual bool erase(const std::string& server) = 0;
};

/// The libsecret keyring, or one that is never available when the build has no libsecret.
std::unique_ptr<TokenKeyring> makeDesktopKeyring();

} // namespace platform
