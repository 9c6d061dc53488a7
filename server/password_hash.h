#pragma once
// Site passwords are kept only as salted Argon2id hashes.
#include <QString>
#include <string>

namespace trevonia::server {

bool init_sodium();
// Empty on failure (out of memory).
std::string hash_password(const QString& password);
bool password_matches(const std::string& hash, const QString& password);

} // namespace trevonia::server
