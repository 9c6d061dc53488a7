#pragma once
// The game's pictures: SVG resources rendered at the size they are shown, cached.
#include <QPixmap>
#include <QString>

namespace trevonia {

// The resource path of a picture name, e.g. "balloon_red" -> ":/art/balloon_red.svg".
QString picture_path(const QString& name);
bool picture_exists(const QString& name);
// The picture rendered to size (device pixels follow dpr); a simple drawn stand-in when the
// resource is missing, so the game stays playable.
QPixmap picture(const QString& name, QSize size, qreal dpr = 1.0);

} // namespace trevonia
