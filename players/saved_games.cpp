#include "players/saved_games.h"

#include "players/data_paths.h"
#include "players/record_file.h"
#include "players/slot.h"

#include <QFile>

namespace trevonia {

namespace {

void split_record(const QString& record, Game& g)
{
    for (int k = 1; k <= 9; ++k)
        g.SaveSlots[k] = record.mid((k - 1) * SlotLength, SlotLength);
}

QString join_record(const Game& g)
{
    QString record;
    for (int k = 1; k <= 9; ++k)
        record += left_aligned(g.SaveSlots[k], SlotLength);
    return record;
}

} // namespace

void SavedGames::Load_Session_Info(Game& g)
{
    const QString path = saved_games_file(folder_, g.PlayerCode);
    g.SaveSlots.fill(QString());
    split_record(read_record_file(path), g);
    if (on_session_info) on_session_info(g);
}

bool SavedGames::Save_Game(Game& g)
{
    const QString path = saved_games_file(folder_, g.PlayerCode);
    split_record(read_record_file(path), g);
    if (g.GameType >= 1 && g.GameType <= 9) g.SaveSlots[g.GameType] = build_slot(g, clock_.now());
    error_.clear();
    return write_record_file(path, join_record(g), &error_);
}

void SavedGames::Read_Game(Game& g)
{
    Load_Session_Info(g);
    if (g.GameType >= 1 && g.GameType <= 9) read_slot(g.SaveSlots[g.GameType], g);
}

bool SavedGames::write_default_slots(const QString& playerCode, const QString& playerName)
{
    QString record;
    for (int k = 1; k <= 9; ++k)
        record += left_aligned(default_slot(k, playerName), SlotLength);
    error_.clear();
    return write_record_file(saved_games_file(folder_, playerCode), record, &error_);
}

std::array<bool, 10> continuable_types(const Game& g)
{
    std::array<bool, 10> result{};
    for (int k = 1; k <= 9; ++k)
        result[k] = slot_state(g.SaveSlots[k]) != 0;
    return result;
}

} // namespace trevonia
