#pragma once
// Inviting friends to a network game and joining one by the code from the mail: what the invitation
// windows ask of the network game.
#include <QString>

namespace trevonia {

enum class JoinResult {
    Joined,
    BadLength, // not 12 characters: "Невірний код1!"
    BadKey,    // characters 9-11 are not the game's key, or no such game: "Невірний код!"
    BadSeat, // a three-player code whose 12th character is not 2 or 3: "Похибка синхронізації!"
};

class InvitationActions {
public:
    virtual ~InvitationActions() = default;
    // Form11 "Запросити": the local player takes seat 1 of a new game of the current GameType.
    virtual void prepare_invitation() = 0;
    // Form12 "Запросити": saves, draws ChatKey, uploads the first state with the 12-character code and
    // writes the greeting line. address3 is empty for two-player games.
    virtual void invite(const QString& address2, const QString& address3) = 0;
    // Form13 "Приєднатися" with the code as typed (upper-cased by the window). On Joined the state is
    // saved and, where it is the seat's turn, uploaded; PlayerName1 names the inviter.
    virtual JoinResult join(const QString& code) = 0;
};

} // namespace trevonia
