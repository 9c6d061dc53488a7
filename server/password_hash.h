#pragma once
// Site passwords are kept only as salted Argon2id hashes.
#include <QString>
#include <chrono>
#include <string>

namespace trevonia::server {

bool init_sodium();
// Empty on failure (out of memory).
std::string hash_password(const QString& password);
bool password_matches(const std::string& hash, const QString& password);
// How long one hash or check has taken lately, from start to end, with the others running beside it.
std::chrono::microseconds recent_hash_time();

} // namespace trevonia::server
