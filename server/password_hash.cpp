#include "server/password_hash.h"

#include <semaphore>
#include <sodium.h>

namespace trevonia::server {

namespace {
// Each hash takes tens of megabytes: a burst of requests must not exhaust memory.
std::counting_semaphore<2> hashing(2);

struct HashSlot {
    HashSlot() { hashing.acquire(); }
    ~HashSlot() { hashing.release(); }
};
} // namespace

bool init_sodium()
{
    return sodium_init() >= 0;
}

std::string hash_password(const QString& password)
{
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    HashSlot slot;
    if (crypto_pwhash_str_alg(out, bytes.constData(), size_t(bytes.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return out;
}

bool password_matches(const std::string& hash, const QString& password)
{
    if (hash.empty()) return false;
    const QByteArray bytes = password.toUtf8();
    HashSlot slot;
    return crypto_pwhash_str_verify(hash.c_str(), bytes.constData(), size_t(bytes.size())) == 0;
}

} // namespace trevonia::server
