#include "net/join_code.h"

#include "net/state_fields.h"

namespace trevonia {

bool is_code_text(const QString& text, int length)
{
    if (text.size() != length) return false;
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))) return false;
    }
    return true;
}

QString join_code(const QString& state, int seat)
{
    const int shownSeat = players_of_type(state_game_type(state)) == 3 ? seat : 2;
    return state_game_code(state) + state_chat_key(state).left(3) + QString::number(shownSeat);
}

} // namespace trevonia
