#pragma once
// The letter that brings an invited friend the join code.
#include "game/state_text.h"
#include "server/mail_message.h"

namespace trevonia::server {

// For the friend at `seat` (2 or 3) of the game whose first state is given.
MailMessage invitation_mail(const Slot& state, int seat, const QString& to, const QString& from);

} // namespace trevonia::server
