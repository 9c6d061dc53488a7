#pragma once
// The game's fixed settings, in one place.
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <chrono>

namespace trevonia {

// The game server's base address, ending in "/". TREVONIA_SERVER overrides it (tests, deployments).
inline QString ServerBase()
{
    QString base = qEnvironmentVariable("TREVONIA_SERVER", QStringLiteral("http://127.0.0.1:8470/"));
    if (!base.endsWith('/')) base += '/';
    return base;
}

// A server transfer not finished by then is given up: a dead or silent server must not hold the game.
inline constexpr std::chrono::milliseconds TransferTimeout{15000};

// The site the rated games' accounts live on: the server's own host, as the player sees it in the address.
inline QString SiteHost()
{
    return QUrl(ServerBase()).host();
}

// The developers window writes to this address, with this subject, and links to the home page.
inline const QString SupportMail = QStringLiteral("support@trevonia.localhost");
inline const QString SupportSubject = QStringLiteral("Питання щодо гри Тревонія");
inline const QString SiteHome = QStringLiteral("http://127.0.0.1:8470/");

} // namespace trevonia
