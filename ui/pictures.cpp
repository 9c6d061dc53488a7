/*
 * Turns picture names into pixmaps. Each name maps to an SVG resource path, and picture() renders
 * it at the requested size and device pixel ratio, caching the result by name and device size.
 * When the resource does not load, a simple shape is drawn for a fixed set of names; any other
 * name yields a transparent pixmap.
 */
#include "ui/pictures.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QRadialGradient>
#include <QSvgRenderer>

namespace trevonia {

namespace {

QColor balloon_colour(const QString& name)
{
    if (name == QLatin1String("balloon_red")) return QColor(220, 30, 30);
    if (name == QLatin1String("balloon_blue")) return QColor(30, 70, 220);
    if (name == QLatin1String("balloon_green")) return QColor(20, 160, 40);
    // An invalid colour tells the caller the name is not a balloon.
    return {};
}

void draw_stand_in(QPainter& p, const QString& name, QSize size)
{
    const QRectF r(QPointF(0, 0), QSizeF(size));
    const QColor balloon = balloon_colour(name);
    if (balloon.isValid()) {
        QRadialGradient grad(r.width() * 0.35, r.height() * 0.3, r.width() * 0.6);
        grad.setColorAt(0, balloon.lighter(170));
        grad.setColorAt(1, balloon.darker(130));
        p.setBrush(grad);
        p.setPen(Qt::NoPen);
        p.drawEllipse(r.adjusted(r.width() * 0.1, r.height() * 0.05, -r.width() * 0.1, -r.height() * 0.12));
    } else if (name == QLatin1String("wall")) {
        p.fillRect(r, QColor(95, 90, 85));
        p.fillRect(QRectF(200, 125, 405, 330), QColor(40, 50, 80));
    } else if (name == QLatin1String("plank")) {
        p.fillRect(r, QColor(120, 80, 40));
    } else if (name == QLatin1String("scroll")) {
        p.fillRect(r, QColor(230, 215, 170));
    }
}

} // namespace

QString picture_path(const QString& name)
{
    return QStringLiteral(":/art/%1.svg").arg(name);
}

bool picture_exists(const QString& name)
{
    return QFile::exists(picture_path(name));
}

QPixmap picture(const QString& name, QSize size, qreal dpr)
{
    // An empty name or size returns a null pixmap, which is never cached.
    if (name.isEmpty() || size.isEmpty()) return {};
    // The cache lives for the whole run and is shared by every caller.
    static QHash<QString, QPixmap> cache;
    const QSize device = size * dpr;
    // Example: "balloon_red" at 40x50 with a dpr of 1.5 becomes device size 60x75 and the key
    // "balloon_red@60x75".
    const QString key = QStringLiteral("%1@%2x%3").arg(name).arg(device.width()).arg(device.height());
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;

    QPixmap pixmap(device);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer svg(picture_path(name));
    if (svg.isValid()) {
        // The SVG is rendered straight into device pixels, so it stays sharp at any ratio.
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(device)));
    } else {
        // The fallback shapes are drawn in logical pixels, so the painter is scaled up to device
        // pixels.
        p.scale(dpr, dpr);
        draw_stand_in(p, name, size);
    }
    p.end();
    // With the ratio set, a painter draws the pixmap at its logical size.
    pixmap.setDevicePixelRatio(dpr);
    cache.insert(key, pixmap);
    return pixmap;
}

} // namespace trevonia
