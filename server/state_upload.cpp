#include "server/state_upload.h"

#include "game/text1251.h"
#include "game/turn_check.h"
#include "net/join_code.h"
#include "server/atomic_file.h"
#include "server/email_address.h"
#include "server/invitation_mail.h"
#include "server/log.h"

#include <chrono>

namespace trevonia::server {

StateUpload::StateUpload(const DataFolder& folder, StateFiles& files, RecordsStore& records, AccountsDb& db,
                         Mailer& mailer, QString mailFrom, int mailsPerHour)
    : folder_(folder), records_(records), db_(db), mailer_(mailer), mailFrom_(std::move(mailFrom)),
      limits_(mailsPerHour), files_(files)
{
}

void StateUpload::handle(const QString& text, const QByteArray& bytes, const QString& client, Answer answer,
                         const Offload& offload)
{
    const std::optional<Slot> parsed = parse_state_text(text);
    if (!parsed) return answer(error_page(400, "Невірний стан гри."));
    store(*parsed, bytes, client, std::move(answer), offload, false);
}

void StateUpload::store(const Slot& state, const QByteArray& bytes, const QString& client, Answer answer,
                        const Offload& offload, bool counted)
{
    const GameTypeFacts& type = game_type(state.GameType);
    const QString path = folder_.state_file(QLatin1StringView(type.folder), state.GameCode);
    const bool finished = state.GameState == 7 && type.server_records();
    const bool invitation = state.GameState == 2 && type.players > 1 && state.is_invitation();
    if (!counted && quota_ && !files_.exists(path))
        if (const std::optional<int> refused = quota_->take(DiskQuota::Kind::Game, client))
            return answer(quota_refusal(*refused));

    // Checked in the order the uploads come, each against the one before; the lock is held until the
    // state is queued for storing, so that the file gets them in that order too.
    // An event loop waits here too, though a worker may hold the game for a database write: handing
    // every upload that meets a busy game to a worker costs far more, as the loops meet each other's
    // games all the time.
    GameChecks::Held held = checks_.hold(path);
    CheckedGame& game = *held.game;
    if (!game.loaded) load(game, path, state);
    const bool wasVerified = game.verified;
    // A forged game stays untrusted until it starts anew: replaying its turns would change nothing.
    const UploadCheck verdict =
        wasVerified ? check_upload(game.last, state) : check_untrusted_upload(game.last, state);
    // A one-player game that took no records place is reported as cleared.
    const bool clearedOnePlayer =
        type.players == 1 && state.GameState == 0 && game.last && game.last->GameState == 1;
    const bool ends =
        !verdict.repeated && ((type.players > 1 && state.GameState == 8) || finished || clearedOnePlayer);
    if (offload && (finished || invitation || ends || still_verified(game, verdict) != wasVerified)) {
        // Nothing is changed yet: another thread does it all again, where waiting for the database, the
        // records or the mail holds up no other client.
        held.lock.unlock();
        return offload_store(state, bytes, client, std::move(answer), offload);
    }
    // Only what mails or enters records looks back at the state it replaces, or may have to put it back.
    const std::optional<Slot> previous = finished || invitation ? game.last : std::nullopt;
    const bool verified = note_check(game, state, verdict);
    auto answer_written = [path, answer = std::move(answer)](bool written) {
        if (written) return answer(done_reply());
        log_line(QStringLiteral("state: cannot write %1").arg(path));
        answer(error_page(500, "Не вдалося зберегти стан гри."));
    };

    if (!finished && !invitation) {
        // The end is known before the client hears the state was kept: its award request comes next.
        if (ends) note_end(game, state, verified, 0);
        return files_.put(path, bytes, std::move(answer_written));
    }
    // These look at the state they replace; the game's lock keeps every other upload of it out.
    int place = 0;
    const std::optional<StoredState> replaced = files_.get(path);
    const bool written = [&] {
        if (!files_.put_now(path, bytes)) return false;
        // A retried upload of the same invitation or of the same finished game must not count twice.
        bool done = true;
        if (invitation && !(previous && previous->is_invitation() && previous->ChatKey == state.ChatKey))
            done = send_invitations(state, client);
        if (finished && ends && !verified)
            log_line(QStringLiteral("records: game %1 of type %2 is not verified and takes no place")
                         .arg(state.GameCode.left(8))
                         .arg(state.GameType));
        if (finished && ends && verified) {
            const std::optional<int> entered = enter_records(state);
            if (entered) place = *entered;
            done = entered && done;
        }
        if (done) return true;
        // With the previous state back, the client's retry mails the codes or enters the result again.
        const bool undone = replaced ? files_.put_now(path, QByteArray::fromStdString(*replaced->body))
                                     : files_.remove_now(path);
        if (!undone) log_line(QStringLiteral("state: cannot put back the previous %1").arg(path));
        return false;
    }();
    if (!written) {
        // The retry is checked as the first try was.
        game.last = previous;
        game.verified = wasVerified;
    } else if (ends) {
        note_end(game, state, verified, place);
    }
    answer_written(written);
}

void StateUpload::offload_store(const Slot& state, const QByteArray& bytes, const QString& client,
                                Answer answer, const Offload& offload)
{
    auto job = [this, state, bytes, client, answer] { store(state, bytes, client, answer, {}, true); };
    if (!offload(std::move(job))) answer(error_page(503, "Сервер перевантажено, спробуйте пізніше."));
}

void StateUpload::load(CheckedGame& game, const QString& path, const Slot& state)
{
    if (const std::optional<StoredState> stored = files_.get(path))
        game.last = parse_state_text(from1251(QByteArray::fromStdString(*stored->body)));
    const std::optional<GameStatus> status = db_.game_status(state.GameType, state.GameCode.left(8));
    if (!status) log_line(QStringLiteral("game: cannot read the status of %1").arg(path));
    game.verified = status ? status->verified : false;
    game.round = status ? status->round : 0;
    game.loaded = true;
}

bool StateUpload::still_verified(const CheckedGame& game, const UploadCheck& verdict)
{
    // A new game starts trusted, whatever the one before it did.
    return verdict.start || (verdict.follows && game.verified);
}

bool StateUpload::note_check(CheckedGame& game, const Slot& state, const UploadCheck& verdict)
{
    const QString code = state.GameCode.left(8);
    const bool verified = still_verified(game, verdict);
    // Told once, when the game stops being trusted, so that a flood of forged states floods no log.
    if (!verdict.follows && game.verified)
        log_line(QStringLiteral("game: %1 of type %2 does not follow its previous upload: %3")
                     .arg(code)
                     .arg(state.GameType)
                     .arg(verdict.why));
    // Written only when it changes, so that an ordinary upload costs the database nothing.
    if (verified != game.verified && !db_.set_game_verified(state.GameType, code, verified))
        log_line(
            QStringLiteral("game: cannot note the status of %1 of type %2").arg(code).arg(state.GameType));
    game.verified = verified;
    game.last = state;
    return verified;
}

void StateUpload::note_end(CheckedGame& game, const Slot& state, bool verified, int place)
{
    const QString code = state.GameCode.left(8);
    const GameEnd end{verified, state.Score1, state.Score2, state.Score3, place};
    if (!db_.end_game(state.GameType, code, game.round, end)) {
        log_line(QStringLiteral("game: cannot note the end of %1 of type %2").arg(code).arg(state.GameType));
        return;
    }
    ++game.round;
    log_line(QStringLiteral("game: %1 of type %2 ended, %3, scores %4 %5 %6")
                 .arg(code)
                 .arg(state.GameType)
                 .arg(verified ? QStringLiteral("verified") : QStringLiteral("unverified"))
                 .arg(state.Score1)
                 .arg(state.Score2)
                 .arg(state.Score3));
}

std::optional<int> StateUpload::enter_records(const Slot& state)
{
    const int score = state.Score1;
    const QString code = state.GameCode.left(8);
    if (score <= 0 || score > 32767) return 0;
    const std::optional<int> place = records_.enter(state.GameType, RecordRow{state.PlayerName1, score});
    if (!place) return std::nullopt;
    log_line(QStringLiteral("records: game %1 of type %2 with %3 points took place %4")
                 .arg(code)
                 .arg(state.GameType)
                 .arg(score)
                 .arg(*place));
    return *place;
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
