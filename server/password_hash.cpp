#include "server/password_hash.h"

#include <atomic>
#include <semaphore>
#include <sodium.h>

namespace trevonia::server {

namespace {
// Each hash takes tens of megabytes: a burst of requests must not exhaust memory.
std::counting_semaphore<2> hashing(2);

// About what one takes on an idle core of the machine this was written on, until measured here.
std::atomic<qint64> recentMicros{70000};

// Holds one of the places, and notes how long the hash in it took.
struct HashSlot {
    HashSlot()
    {
        hashing.acquire();
        start = std::chrono::steady_clock::now();
    }
    ~HashSlot()
    {
        const auto took =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        // A running mean over the last few: quick to follow a machine that got busy, steady otherwise.
        const qint64 before = recentMicros.load(std::memory_order_relaxed);
        recentMicros.store((before * 3 + took.count()) / 4, std::memory_order_relaxed);
        hashing.release();
    }
    std::chrono::steady_clock::time_point start;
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

std::chrono::microseconds recent_hash_time()
{
    return std::chrono::microseconds(recentMicros.load(std::memory_order_relaxed));
}

bool password_matches(const std::string& hash, const QString& password)
{
    if (hash.empty()) return false;
    const QByteArray bytes = password.toUtf8();
    HashSlot slot;
    return crypto_pwhash_str_verify(hash.c_str(), bytes.constData(), size_t(bytes.size())) == 0;
}

} // namespace trevonia::server
