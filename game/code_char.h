#pragma once
// Random characters for player codes and game keys.
#include "game/random_source.h"

#include <QChar>

namespace trevonia {

// A capital letter with odds 26 in 36, a digit otherwise; within each kind every character is as likely.
QChar Random_Code_Char(RandomSource& random);

} // namespace trevonia
