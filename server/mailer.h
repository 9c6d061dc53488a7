#pragma once
// Where invitation mail goes: a Maildir on this machine by default, or an SMTP relay.
#include "server/mail_message.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace trevonia::server {

class Mailer {
public:
    virtual ~Mailer() = default;
    // Never blocks for long: a request handler calls it. False when the mail could not be stored or
    // queued; what a relay does with it later is not known here.
    virtual bool send(const MailMessage& message) = 0;
};

// Delivers at once into `dir`/new (through `dir`/tmp), one file per mail.
class MaildirMailer : public Mailer {
public:
    explicit MaildirMailer(const QString& dir);
    bool prepare() const;
    bool send(const MailMessage& message) override;

private:
    QString dir_;
};

// Queues mail for a worker thread that hands it to the relay; the queue is drained on destruction.
class SmtpMailer : public Mailer {
public:
    explicit SmtpMailer(const QString& url);
    ~SmtpMailer() override;
    bool send(const MailMessage& message) override;

private:
    void run();
    void deliver(const MailMessage& message);

    std::string url_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<MailMessage> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace trevonia::server
