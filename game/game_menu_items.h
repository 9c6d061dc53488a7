#pragma once
// The game window's menu items, as the menu commands find them: by game type, never by name.
#include <array>

class QAction;

namespace trevonia {

struct GameMenuItems {
    // "Нова гра" and "Продовжити гру" of game type 1..9; entry 0 is unused.
    std::array<QAction*, 10> new_game{};
    std::array<QAction*, 10> continue_game{};
    // The groups "Звичайна", "Інтернет-гра", "vembo-гра!" of each, and the two menus that hold them.
    std::array<QAction*, 3> new_game_group{};
    std::array<QAction*, 3> continue_game_group{};
    QAction* new_game1 = nullptr;
    QAction* continue_menu = nullptr;

    QAction* records_normal = nullptr;
    QAction* recoeds_internet = nullptr;
    QAction* records_vembo = nullptr;
    QAction* game_pause = nullptr;
    QAction* change_user = nullptr;
    QAction* account = nullptr;
    QAction* end_game = nullptr;
    QAction* options_game = nullptr;
    QAction* rules_game = nullptr;
    QAction* autors_game = nullptr;
};

} // namespace trevonia
