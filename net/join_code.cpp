/*
 * Validates code text and builds the join code a friend types.
 */
#include "net/join_code.h"

namespace trevonia {

bool is_code_text(const QString& text, int length)
{
    if (text.size() != length) return false;
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))) return false;
    }
    return true;
}

QString join_code(const Slot& state, int seat)
{
    const int shownSeat = game_type(state.GameType).players == 3 ? seat : 2;
    // left() keeps the code at 12 characters when the stored codes are longer; shorter fields give
    // a shorter code.
    return state.GameCode.left(8) + state.ChatKey.left(3) + QString::number(shownSeat);
}

} // namespace trevonia
