/*
 * Answers the requests that write files. handle_service cuts the `Code` value from the request
 * target under a byte limit for each service, then passes the decoded text to the state, chat or
 * account handler, or sends the page for the code error. Services::open has to succeed before any
 * request is handled, because it builds the upload and account handlers on the folder, database
 * and mailer it prepares.
 */
#include "server/services.h"

#include "server/log.h"
#include "server/password_hash.h"
#include "server/query_code.h"

namespace trevonia::server {

namespace {

// Longest decoded `Code` values: a state text, a chat line, an account request.
constexpr int MaxStateBytes = 400;
constexpr int MaxChatBytes = 2000;
constexpr int MaxAccountBytes = 400;

// A `Code` that is too long gets 414, as for a URL that is too long. Every other failure gets 400,
// and the last return covers a value outside the four cases.
Reply code_error(CodeError error)
{
    switch (error) {
    case CodeError::Missing:
        return error_page(400, "Немає параметра Code.");
    case CodeError::BadEscape:
        return error_page(400, "Невірне кодування.");
    case CodeError::TooLong:
        return error_page(414, "Задовгий запит.");
    case CodeError::NotText:
        return error_page(400, "Це не текст.");
    }
    return error_page(400, "Невірний запит.");
}

// An SMTP URL selects the SMTP mailer; otherwise mail goes to a maildir. Either way the result is
// null when the mailer cannot start, and open logs that.
std::unique_ptr<Mailer> make_mailer(const Options& options, const DataFolder& folder)
{
    const QString mailDir = options.mailDir.isEmpty() ? folder.default_mail_dir() : options.mailDir;
    if (!options.smtpUrl.isEmpty()) {
        auto smtp = std::make_unique<SmtpMailer>(options.smtpUrl, mailDir);
        if (!smtp->start()) return nullptr;
        return smtp;
    }
    auto maildir = std::make_unique<MaildirMailer>(mailDir);
    if (!maildir->prepare()) return nullptr;
    return maildir;
}

} // namespace

bool Services::open(const Options& options)
{
    // Evaluation stops at the first step that fails, so later steps are never tried, and every
    // failure gets the same log line.
    if (!init_sodium() || !folder.prepare() || !stateFiles.open() || !db.open(folder.database_path())) {
        log_line(QStringLiteral("cannot prepare the data folder %1").arg(folder.root()));
        return false;
    }
    mailer = make_mailer(options, folder);
    if (!mailer) {
        log_line(QStringLiteral("cannot prepare the mail folder"));
        return false;
    }
    // The per-address quota is set before the upload handler is given it as its limit on new
    // games.
    quota.set_per_address(options.newPerHour);
    states = std::make_unique<StateUpload>(folder, stateFiles, records, db, *mailer, options.mailFrom,
                                           options.mailLimit);
    states->limit_new_games(quota);
    BackoffLimits backoff;
    backoff.first = std::chrono::seconds(options.passwordBackoff);
    accounts =
        std::make_unique<AccountService>(folder, db, AccountRules{10, options.monthlyRatedOneGames}, backoff);
    return true;
}

void handle_service(Services& s, Service service, const std::string& target, const QString& client,
                    const StateUpload::Answer& answer, const StateUpload::Offload& offload)
{
    auto withCode = [&](int maxBytes, auto&& handler) {
        const CodeValue code = code_from_target(target, maxBytes);
        if (code.text)
            handler(*code.text, code.bytes);
        else
            answer(code_error(code.error));
    };
    switch (service) {
    case Service::StateUpload:
        // Only the state upload gets the raw bytes and `offload`, so it can answer from the thread
        // that writes the file.
        return withCode(MaxStateBytes, [&](const QString& text, const QByteArray& bytes) {
            s.states->handle(text, bytes, client, answer, offload);
        });
    case Service::ChatLine:
        return withCode(MaxChatBytes,
                        [&](const QString& text, const QByteArray&) { answer(s.chat.handle(text, client)); });
    case Service::Account:
        return withCode(MaxAccountBytes, [&](const QString& text, const QByteArray&) {
            answer(s.accounts->handle(text, client));
        });
    case Service::None:
        break;
    }
    // Service::None, or a value outside the enum, ends up here and gets the 404 page.
    answer(error_page(404, "Немає такого файлу."));
}

} // namespace trevonia::server
