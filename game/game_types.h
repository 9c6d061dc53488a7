#pragma once
// What sets the nine game types apart, in one table: every rule that depends on the type asks here.
#include <QString>

namespace trevonia {

constexpr int FirstGameType = 1;
constexpr int LastGameType = 9;

struct GameTypeFacts {
    int type;
    int players;  // 1, 2 or 3
    bool network; // the moves travel through the game server
    bool rated;   // charged and rewarded in the site's rating points
    // Server folder of the game's state file and chat page, "internet/one/" ...; empty for local games.
    const char* folder;
    // Rating points charged for each seat's first move; 0 when the game is free.
    int fee;
    // The most a finished game awards (a one-player game: for the first place in the records).
    int topAward;
    // The kind and players in words: "звичайна, один гравець", "Інтернет-гра, два гравці", ...
    const char* words;
    // Added to the game window's title: " (нормальна гра, один гравець)", ...
    const char* caption;
    // Ending of the type's menu items: "new_game_" + it, "continue_game_" + it.
    const char* menu;

    QString server_folder() const { return QString::fromLatin1(folder); }
    QString words_text() const { return QString::fromUtf8(words); }
    QString caption_text() const { return QString::fromUtf8(caption); }
    QString menu_name() const { return QString::fromLatin1(menu); }
    // One-player network games keep a records table on the server, beside their state files.
    bool server_records() const { return network && players == 1; }
    QString records_path() const
    {
        return server_records() ? server_folder() + QStringLiteral("records.dat") : QString();
    }
    bool network_multi_player() const { return network && players > 1; }
    bool rated_one_player() const { return rated && players == 1; }
};

bool is_game_type(int type);
// What a rated one-player game awards for a place in the records table: 100 for the first, 10 less for
// each place below.
inline int record_award(int place)
{
    return 110 - 10 * place;
}
// The facts of a type 1..9; any other number gets a table row of 0 players, local, with no texts.
const GameTypeFacts& game_type(int type);

} // namespace trevonia
