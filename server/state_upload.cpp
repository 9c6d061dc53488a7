#include "server/state_upload.h"

#include "game/text1251.h"
#include "net/join_code.h"
#include "server/atomic_file.h"
#include "server/email_address.h"
#include "server/invitation_mail.h"
#include "server/log.h"

#include <chrono>

namespace trevonia::server {

StateUpload::StateUpload(const DataFolder& folder, RecordsStore& records, AccountsDb& db, Mailer& mailer,
                         QString mailFrom, int mailsPerHour, GameWrites::Defer defer)
    : folder_(folder), records_(records), db_(db), mailer_(mailer), mailFrom_(std::move(mailFrom)),
      limits_(mailsPerHour), writes_(std::move(defer))
{
}

void StateUpload::handle(const QString& text, const QByteArray& bytes, const QString& client, Answer answer)
{
    const std::optional<Slot> parsed = parse_state_text(text);
    if (!parsed) return answer(error_page(400, "Невірний стан гри."));
    const Slot& state = *parsed;
    const GameTypeFacts& type = game_type(state.GameType);
    const QString path = folder_.file(type.server_folder() + state.GameCode.left(8) + QStringLiteral(".inf"));
    const bool finished = state.GameState == 7 && type.server_records();
    const bool invitation = state.GameState == 2 && type.players > 1 && state.is_invitation();
    if (quota_ && !file_exists(path))
        if (const std::optional<int> refused = quota_->take(DiskQuota::Kind::Game, client))
            return answer(quota_refusal(*refused));
    auto answer_written = [path, answer = std::move(answer)](bool written) {
        if (written) return answer(done_reply());
        log_line(QStringLiteral("state: cannot write %1").arg(path));
        answer(error_page(500, "Не вдалося зберегти стан гри."));
    };

    if (!finished && !invitation) return writes_.write_latest(path, bytes, std::move(answer_written));
    // These look at the state they replace, so they run alone on the file.
    answer_written(writes_.exclusive(path, [&] {
        StagedFile file(path, bytes, {}, Durability::Synced);
        std::optional<Slot> previous;
        if (const std::optional<FileContent> content = read_whole_file(path))
            previous = parse_state_text(from1251(content->bytes));
        if (!file.commit()) return false;
        // A retried upload of the same invitation or of the same finished game must not count twice.
        bool done = true;
        if (invitation && !(previous && previous->is_invitation() && previous->ChatKey == state.ChatKey))
            done = send_invitations(state, client);
        if (finished && !(previous && previous->GameState == 7)) done = enter_records(state) && done;
        if (done) return true;
        // With the previous state back, the client's retry mails the codes or enters the result again.
        if (!file.undo()) log_line(QStringLiteral("state: cannot put back the previous %1").arg(path));
        return false;
    }));
}

bool StateUpload::enter_records(const Slot& state)
{
    const int score = state.Score1;
    const QString code = state.GameCode.left(8);
    if (score <= 0 || score > 32767) return true;
    const std::optional<int> place = records_.enter(state.GameType, RecordRow{state.PlayerName1, score});
    if (!place) return false;
    log_line(QStringLiteral("records: game %1 of type %2 with %3 points took place %4")
                 .arg(code)
                 .arg(state.GameType)
                 .arg(score)
                 .arg(*place));
    if (*place > 0 && game_type(state.GameType).rated && !db_.add_known_result(code, record_award(*place)))
        log_line(QStringLiteral("records: cannot note the award of game %1").arg(code));
    return true;
}

bool StateUpload::send_invitations(const Slot& state, const QString& client)
{
    const QString code = state.GameCode.left(8);
    const QString addresses[] = {state.InviteAddress2, state.InviteAddress3};
    const int friends = game_type(state.GameType).players - 1;
    QList<int> seats;
    for (int i = 0; i < friends; ++i) {
        if (is_valid_email(addresses[i])) {
            seats.append(i + 2);
            continue;
        }
        log_line(QStringLiteral("invitation: game %1, the address for seat %2 is not an e-mail address")
                     .arg(code)
                     .arg(i + 2));
    }
    if (seats.isEmpty()) return true;
    // The whole invitation or none of it: a game waits for all its friends. The state stays stored
    // and the upload is answered as done: the game goes on (its players may pass the code on
    // themselves), and an error would only bring retries that the same limit refuses again.
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    if (!limits_.take(code, client, int(seats.size()), now)) {
        log_line(QStringLiteral("invitation: game %1 from %2 over the hourly mail limit, nothing mailed")
                     .arg(code, client));
        return true;
    }
    bool mailed = true;
    for (const int seat : seats) {
        if (!mailer_.send(invitation_mail(state, seat, addresses[seat - 2], mailFrom_))) {
            mailed = false;
            continue;
        }
        log_line(QStringLiteral("invitation: game %1, join code mailed for seat %2").arg(code).arg(seat));
    }
    return mailed;
}

} // namespace trevonia::server
