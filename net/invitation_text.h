#pragma once
// What the invitation and join windows say and allow, by game type: captions, instructions, when their
// buttons wake up, which typed addresses can be sent, and the messages that follow.
#include "net/invitation.h"

#include <QString>
#include <QStringList>

namespace trevonia {

// The grey text an e-mail box shows until it is clicked.
QString address_placeholder();
// The longest address the saved game keeps.
constexpr int AddressLength = 30;

// Form11: the question and its window caption.
QString choice_caption();
QString choice_question();

// Form12 by game type: caption, instruction, and whether both boxes are asked for (three players).
QString invitation_caption(int gameType);
QString invitation_instruction(int gameType);
bool invites_two_friends(int gameType);
// Form13 by game type.
QString join_caption(int gameType);
QString join_instruction();

// Form12's "Запросити" is live when every box the type asks for holds more than the placeholder.
bool invitation_ready(int gameType, const QString& text1, const QString& text2);
// Form13's "Приєднатися" is live when a code is typed.
bool join_ready(const QString& code);

// The friends' addresses from the boxes: players 2 and 3 (the latter empty for two players).
struct FriendAddresses {
    QString address2, address3;
};
FriendAddresses friend_addresses(int gameType, const QString& text1, const QString& text2);

enum class AddressCheck { Ok, TooLong, NotIn1251, NotAnAddress };
// Whether a typed address (outer spaces dropped) can be saved and mailed to.
AddressCheck check_address(const QString& typed);
// The first address among the boxes the type asks for that cannot go, and why; Ok when all can.
struct AddressTrouble {
    AddressCheck check = AddressCheck::Ok;
    int box = 0; // 1 for Text1, 2 for Text2
};
AddressTrouble check_addresses(int gameType, const QString& text1, const QString& text2);
// The warning for an address that cannot go, as two lines.
QStringList address_warning(AddressCheck check);

// The message after the invitation went out: three lines.
QStringList invitation_sent_lines(int gameType, const QString& address2, const QString& address3);
// The message after a join, as two lines: the welcome, or what went wrong and what to do.
QStringList join_result_lines(JoinResult result, const QString& playerName1);

} // namespace trevonia
