#include "server/state_upload.h"

#include "net/join_code.h"
#include "net/state_fields.h"
#include "players/text1251.h"
#include "server/atomic_file.h"
#include "server/email_address.h"
#include "server/invitation_mail.h"
#include "server/log.h"

namespace trevonia::server {

namespace {

bool digits(const QString& text, int from, int to)
{
    for (int i = from; i <= to; ++i) {
        const QChar c = text.at(i - 1);
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

bool score_field(const QString& text, int from)
{
    bool ok = false;
    text.mid(from - 1, 6).trimmed().toInt(&ok);
    return ok;
}

} // namespace

bool is_state_text(const QString& state)
{
    if (state.size() < StateMinLength || state.size() > StateMaxLength) return false;
    if (server_folder(state_game_type(state)).isEmpty()) return false;
    return digits(state, 1, 75) && digits(state, 94, 96) && score_field(state, 97) &&
           score_field(state, 133) && score_field(state, 199) && is_game_code(state_game_code(state)) &&
           is_code_text(state.mid(StateMinLength), state.size() - StateMinLength);
}

StateUpload::StateUpload(const DataFolder& folder, RecordsStore& records, AccountsDb& db, Mailer& mailer,
                         QString mailFrom, GameWrites::Defer defer)
    : folder_(folder), records_(records), db_(db), mailer_(mailer), mailFrom_(std::move(mailFrom)),
      writes_(std::move(defer))
{
}

void StateUpload::handle(const QString& state, const QByteArray& bytes, Answer answer)
{
    if (!is_state_text(state)) return answer(error_page(400, "Невірний стан гри."));
    const int type = state_game_type(state);
    const int status = state_game_state(state);
    const QString code = state_game_code(state);
    const QString path = folder_.file(server_folder(type) + code + QStringLiteral(".inf"));
    const bool finished = status == 7 && (type == 4 || type == 7);
    const bool invitation = status == 2 && players_of_type(type) > 1 && state_is_invitation(state);
    auto answer_written = [path, answer = std::move(answer)](bool written) {
        if (written) return answer(done_reply());
        log_line(QStringLiteral("state: cannot write %1").arg(path));
        answer(error_page(500, "Не вдалося зберегти стан гри."));
    };

    if (!finished && !invitation) return writes_.write_latest(path, bytes, std::move(answer_written));
    // These look at the state they replace, so they run alone on the file.
    answer_written(writes_.exclusive(path, [&] {
        StagedFile file(path, bytes);
        QString previous;
        if (const std::optional<FileContent> content = read_whole_file(path))
            previous = from1251(content->bytes);
        if (!file.commit()) return false;
        // A retried upload of the same invitation or of the same finished game must not count twice.
        bool done = true;
        if (invitation &&
            !(state_is_invitation(previous) && state_chat_key(previous) == state_chat_key(state)))
            done = send_invitations(state);
        if (finished && state_game_state(previous) != 7) done = enter_records(state) && done;
        if (done) return true;
        // With the previous state back, the client's retry mails the codes or enters the result again.
        if (!file.undo()) log_line(QStringLiteral("state: cannot put back the previous %1").arg(path));
        return false;
    }));
}

bool StateUpload::enter_records(const QString& state)
{
    const int type = state_game_type(state);
    const std::optional<int> score = state_score1(state);
    if (!score || *score <= 0 || *score > 32767) return true;
    const std::optional<int> place = records_.enter(type, RecordRow{state_name1(state), *score});
    if (!place) return false;
    log_line(QStringLiteral("records: game %1 of type %2 with %3 points took place %4")
                 .arg(state_game_code(state))
                 .arg(type)
                 .arg(*score)
                 .arg(*place));
    if (*place > 0 && type == 7 && !db_.add_known_result(state_game_code(state), 110 - 10 * *place))
        log_line(QStringLiteral("records: cannot note the award of game %1").arg(state_game_code(state)));
    return true;
}

bool StateUpload::send_invitations(const QString& state)
{
    const int type = state_game_type(state);
    const QString addresses[] = {state_invite_address2(state), state_invite_address3(state)};
    const int friends = players_of_type(type) - 1;
    bool mailed = true;
    for (int i = 0; i < friends; ++i) {
        const int seat = i + 2;
        if (!is_valid_email(addresses[i])) {
            log_line(QStringLiteral("invitation: game %1, the address for seat %2 is not an e-mail address")
                         .arg(state_game_code(state))
                         .arg(seat));
            continue;
        }
        if (!mailer_.send(invitation_mail(state, seat, addresses[i], mailFrom_))) {
            mailed = false;
            continue;
        }
        log_line(QStringLiteral("invitation: game %1, join code mailed for seat %2")
                     .arg(state_game_code(state))
                     .arg(seat));
    }
    return mailed;
}

} // namespace trevonia::server
