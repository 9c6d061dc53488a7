/*
 * Draws one code character: the first draw, scaled to 36, picks letter or digit, and a second draw
 * picks which one.
 */
#include "game/code_char.h"

namespace trevonia {

QChar Random_Code_Char(RandomSource& random)
{
    const double r1 = random.next() * 36;
    if (r1 > 10) return QChar(u'A' + static_cast<int>(random.next() * 26));
    return QChar(u'0' + static_cast<int>(random.next() * 10));
}

} // namespace trevonia
