#include "server/http_server.h"

#include "server/account_service.h"
#include "server/chat_page.h"
#include "server/listen_backlog.h"
#include "server/log.h"
#include "server/password_hash.h"
#include "server/query_code.h"
#include "server/state_upload.h"
#include "server/static_files.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <httplib.h>
#include <memory>
#include <pthread.h>
#include <thread>

namespace trevonia::server {

namespace {

// Longest decoded `Code` values: a state text, a chat line, an account request.
constexpr int MaxStateBytes = 400;
constexpr int MaxChatBytes = 2000;
constexpr int MaxAccountBytes = 400;

void send(httplib::Response& res, const Reply& reply) {
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
    if (reply.lastModified) res.set_header("Last-Modified", http_date(*reply.lastModified));
    res.set_header("Cache-Control", "no-cache");
}

Reply code_error(CodeError error) {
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

struct Services {
    DataFolder folder;
    AccountsDb db;
    std::unique_ptr<Mailer> mailer;
    RecordsStore records{folder};
    ChatPages chat{folder};
    std::unique_ptr<StateUpload> states;
    std::unique_ptr<AccountService> accounts;

    explicit Services(const QString& dataDir) : folder(dataDir) {}
};

Reply route(Services& s, const httplib::Request& req) {
    auto withCode = [&](int maxBytes, auto&& handler) {
        const CodeValue code = code_from_target(req.target, maxBytes);
        return code.text ? handler(*code.text, code.bytes) : code_error(code.error);
    };
    if (req.path == "/info.php")
        return withCode(MaxStateBytes, [&](const QString& text, const QByteArray& bytes) {
            return s.states->handle(text, bytes);
        });
    if (req.path == "/add_msg.php")
        return withCode(MaxChatBytes,
                        [&](const QString& text, const QByteArray&) { return s.chat.handle(text); });
    if (req.path == "/vembo/account.php")
        return withCode(MaxAccountBytes,
                        [&](const QString& text, const QByteArray&) { return s.accounts->handle(text); });
    return serve_public_file(s.folder, req.path);
}

std::unique_ptr<Mailer> make_mailer(const Options& options, const DataFolder& folder) {
    if (!options.smtpUrl.isEmpty()) return std::make_unique<SmtpMailer>(options.smtpUrl);
    auto maildir = std::make_unique<MaildirMailer>(options.mailDir.isEmpty() ? folder.default_mail_dir()
                                                                             : options.mailDir);
    if (!maildir->prepare()) return nullptr;
    return maildir;
}

} // namespace

int run_server(const Options& options) {
    // Signals are taken by one thread only, which stops the server in order.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    Services s(options.dataDir);
    if (!init_sodium() || !s.folder.prepare() || !s.db.open(s.folder.database_path())) {
        log_line(QStringLiteral("cannot prepare the data folder %1").arg(s.folder.root()));
        return 1;
    }
    s.mailer = make_mailer(options, s.folder);
    if (!s.mailer) {
        log_line(QStringLiteral("cannot prepare the mail folder"));
        return 1;
    }
    s.states = std::make_unique<StateUpload>(s.folder, s.records, s.db, *s.mailer, options.mailFrom);
    s.accounts =
        std::make_unique<AccountService>(s.folder, s.db, AccountRules{10, options.monthlyRatedOneGames});

    httplib::Server http;
    const int threads = options.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    http.set_keep_alive_max_count(1000);
    http.set_keep_alive_timeout(2);
    http.set_payload_max_length(64 * 1024);
    http.set_tcp_nodelay(true);
    http.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
        if (req.method != "GET" && req.method != "HEAD") {
            send(res, error_page(405, "Лише GET."));
            return httplib::Server::HandlerResponse::Handled;
        }
        send(res, route(s, req));
        return httplib::Server::HandlerResponse::Handled;
    });
    const httplib::Server::HandlerWithResponse errorPage = [](const httplib::Request&,
                                                              httplib::Response& res) {
        // Errors raised by the library itself (a request too long, a broken request line) still
        // answer with a page the game takes for "no reply".
        if (res.body.empty()) {
            const Reply page = error_page(res.status, "Помилка запиту.");
            res.set_content(page.body, page.contentType.c_str());
        }
        return httplib::Server::HandlerResponse::Handled;
    };
    http.set_error_handler(errorPage);

    const std::string host = options.host.toStdString();
    int port = options.port;
    if (port == 0) {
        port = http.bind_to_any_port(host);
        if (port < 0) port = -1;
    } else if (!http.bind_to_port(host, port)) {
        port = -1;
    }
    if (port < 0) {
        log_line(QStringLiteral("cannot listen on %1:%2").arg(options.host).arg(options.port));
        return 1;
    }
    if (!widen_listen_backlog(port)) log_line(QStringLiteral("could not widen the listen backlog"));
    std::printf("listening on %s:%d\n", host.c_str(), port);
    std::fflush(stdout);
    log_line(QStringLiteral("serving %1 on %2:%3").arg(s.folder.root(), options.host).arg(port));

    std::atomic<bool> signalled{false};
    std::atomic<bool> ended{false};
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        signalled = true;
        // Closes the listening socket; requests in progress finish, then the pool's threads end. A
        // signal that came before the accept loop started is repeated until the loop has ended.
        while (!ended) {
            http.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const bool ok = http.listen_after_bind();
    ended = true;
    // Wakes the stopper when the server ended by itself.
    if (!signalled.exchange(true)) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    log_line(QStringLiteral("stopped"));
    return ok ? 0 : 1;
}

} // namespace trevonia::server
