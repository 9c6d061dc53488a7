#pragma once
// Window layouts are given in twips; at 96 dpi 15 twips make a pixel (Qt scales for HiDPI).
#include <QRect>
#include <QtMath>

namespace trevonia {

inline int twips(int t)
{
    return qRound(t / 15.0);
}
inline QRect twips_rect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace trevonia
