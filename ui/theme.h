#pragma once
// The few stock controls that stand on the art (the skip-turn and accept buttons, the name field and
// list, the options switches, the message boxes, the menus) dressed in the game's materials: stone
// slabs, parchment and wood. One style sheet, applied once to the whole program.
#include <QString>

class QApplication;

namespace trevonia {

QString theme_style_sheet();
void apply_theme(QApplication& application);

} // namespace trevonia
