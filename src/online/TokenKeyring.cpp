/*
 * Keeps one token per server in the desktop's secret service, or stands in with a keyring that
 * holds nothing when built without libsecret. The factory chooses the class at compile time, so
 * callers see only the interface. Lookup, store and clear pass the same schema and server
 * attribute, which is how they reach the same item. The libsecret calls block the calling thread,
 * and their errors are freed here and reported only as an empty result or false.
 */
#include "online/TokenKeyring.hpp"

#include <cstdlib>

#if BANANA_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace platform {

namespace {

#if BANANA_HAVE_LIBSECRET
const SecretSchema* tokenSchema()
{
    // The old-style initialiser is libsecret's own way of declaring a schema.
    static const SecretSchema schema = [] {
        // Zeroing the struct matters: libsecret reads the attribute list up to the first null
        // name, so the untouched second entry ends it.
        SecretSchema s{};
        s.name = "org.bananaracer.BananaRacer.ScoreServerToken";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "server";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

// The cached answer of available() has no lock, so one object should be used from one thread at a
// time.
class SecretServiceKeyring final : public TokenKeyring {
  public:
    bool available() override
    {
        // The first answer is kept, even a negative one, so this object does not notice a keyring
        // that starts later.
        if (!asked_) {
            asked_ = true;
            const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
            if (bus != nullptr && *bus != '\0') {
                GError* error = nullptr;
                SecretService* service =
                    secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
                available_ = service != nullptr && error == nullptr;
                if (service != nullptr) {
                    // The call hands over a reference that has to be released; only whether the
                    // service answered is of interest here.
                    g_object_unref(service);
                }
                if (error != nullptr) {
                    g_error_free(error);
                }
            }
        }
        return available_;
    }

    std::optional<std::string> load(const std::string& server) override
    {
        GError* error = nullptr;
        // The attribute pairs are variadic and end with the null pointer. A null secret means
        // either no match or an error, and both give an empty result.
        gchar* secret = secret_password_lookup_sync(tokenSchema(), nullptr, &error, "server",
                                                    server.c_str(), nullptr);
        std::optional<std::string> token;
        if (secret != nullptr) {
            token = std::string(secret);
            // The secret belongs to libsecret's allocator, so it is copied first and then given
            // back through the matching free function.
            secret_password_free(secret);
        }
        if (error != nullptr) {
            g_error_free(error);
        }
        return token;
    }

    bool save(const std::string& server, const std::string& token) override
    {
        GError* error = nullptr;
        // Storing under attributes that already have an item replaces that item, so a server keeps
        // just its latest token.
        const gboolean ok = secret_password_store_sync(
            tokenSchema(), SECRET_COLLECTION_DEFAULT, "Banana Racer score server", token.c_str(),
            nullptr, &error, "server", server.c_str(), nullptr);
        if (error != nullptr) {
            g_error_free(error);
        }
        return ok != 0;
    }

    bool erase(const std::string& server) override
    {
        GError* error = nullptr;
        secret_password_clear_sync(tokenSchema(), nullptr, &error, "server", server.c_str(),
                                   nullptr);
        // The return value of the clear call tells whether something was removed, so success is
        // judged by the error instead: erasing a token that was never stored still succeeds.
        const bool ok = error == nullptr;
        if (error != nullptr) {
            g_error_free(error);
        }
        return ok;
    }

  private:
    bool asked_ = false;
    bool available_ = false;
};
#endif

// Erasing reports success because nothing is ever kept, while saving reports failure so the caller
// knows the token was not stored.
class NoKeyring final : public TokenKeyring {
  public:
    bool available() override { return false; }
    std::optional<std::string> load(const std::string&) override { return std::nullopt; }
    bool save(const std::string&, const std::string&) override { return false; }
    bool erase(const std::string&) override { return true; }
};

} // namespace

std::unique_ptr<TokenKeyring> makeDesktopKeyring()
{
#if BANANA_HAVE_LIBSECRET
    return std::make_unique<SecretServiceKeyring>();
#else
    return std::make_unique<NoKeyring>();
#endif
}

} // namespace platform
