#pragma once
// Contrast of two colours as the accessibility guidelines measure it: (L1 + 0.05) / (L2 + 0.05) of
// their relative luminances, from 1:1 (the same) to 21:1 (black on white).
#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QtMath>
#include <algorithm>
#include <limits>

namespace trevonia {

inline double linear_channel(int c)
{
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : qPow((s + 0.055) / 1.055, 2.4);
}

inline double luminance(const QColor& c)
{
    return 0.2126 * linear_channel(c.red()) + 0.7152 * linear_channel(c.green()) +
           0.0722 * linear_channel(c.blue());
}

inline double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The worst, over the pixels of `area` in `picture`, of how well the letters stand out there: by
// their fill, or by the rim round them when there is one.
inline double worst_contrast(const QImage& picture, const QRect& area, const QColor& fill,
                             const QColor& rim = QColor())
{
    double worst = std::numeric_limits<double>::max();
    const QRect r = area & picture.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor behind = picture.pixelColor(x, y);
            double best = contrast(fill, behind);
            if (rim.isValid()) best = std::max(best, contrast(rim, behind));
            worst = std::min(worst, best);
        }
    return worst;
}

// The colour most of `area` is painted in: the paper the words are written on.
inline QColor paper_colour(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) & 0xf0f0f0]; // near colours count together
    QRgb common = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            common = it.key();
        }
    // The mean of the pixels in the commonest bucket.
    long red = 0, green = 0, blue = 0, n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) & 0xf0f0f0) == common) {
                const QColor c = image.pixelColor(x, y);
                red += c.red();
                green += c.green();
                blue += c.blue();
                ++n;
            }
    return n ? QColor(int(red / n), int(green / n), int(blue / n)) : QColor();
}

// How far the strongest mark in `area` (the words, where there are words) stands out from its paper.
inline double ink_contrast(const QImage& image, const QRect& area)
{
    const QColor paper = paper_colour(image, area);
    double best = 1;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = std::max(best, contrast(paper, image.pixelColor(x, y)));
    return best;
}

} // namespace trevonia
