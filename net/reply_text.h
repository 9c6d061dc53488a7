#pragma once
// The text of a server reply. The game's own files (".inf", ".account", "records.dat") are windows-1251
// whatever the server says; pages are read as they declare themselves.
#include <QByteArray>
#include <QString>

namespace trevonia {

QString reply_text(const QString& relativePath, const QByteArray& body, const QByteArray& contentType);

// The charset a reply declares in its Content-Type or, for a page, in a <meta> near its top; empty when
// it declares none.
QByteArray declared_charset(const QByteArray& body, const QByteArray& contentType);

} // namespace trevonia
