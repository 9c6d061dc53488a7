#pragma once
// Site passwords are kept only as salted Argon2id hashes; the per-account token is random.
#include <QString>
#include <string>

namespace trevonia::server {

bool init_sodium();
// Empty on failure (out of memory).
std::string hash_password(const QString& password);
bool password_matches(const std::string& hash, const QString& password);
// 32 hexadecimal digits: no marker of the account file can appear in it.
QString new_token();
// Compares in constant time, so timing does not leak how much of a token was right.
bool same_secret(const QString& a, const QString& b);

} // namespace trevonia::server
