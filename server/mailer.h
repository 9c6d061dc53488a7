#pragma once
// Where invitation mail goes: a Maildir on this machine by default, or an SMTP relay.
#include "server/mail_message.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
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
    // Ends whatever is under way at once; mail not handed over yet stays for the next start. send()
    // still works after it.
    virtual void stop() {}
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

// Mail waits in a spool Maildir (`dir`/unsent) until the relay has taken it: nothing is lost when the
// relay is away or the server stops or crashes, and the backlog costs disk, not memory. A worker
// thread hands the spool to the relay, oldest first, and tries again later when the relay failed.
class SmtpMailer : public Mailer {
public:
    // `mailDir`: the private mail folder that holds the spool.
    SmtpMailer(const QString& url, const QString& mailDir);
    ~SmtpMailer() override;
    // Creates the spool and starts the worker; false when the spool cannot be made.
    bool start();
    // Queues the mail in the spool; false when the spool is full or the disk refused.
    bool send(const MailMessage& message) override;
    void stop() override;

private:
    void run();
    // False when the relay failed and the rest waits for a later try.
    bool deliver_spool();
    enum class Outcome { Sent, Refused, Failed };
    Outcome deliver(const QByteArray& bytes);

    std::string url_;
    QString mailDir_;
    QString spoolDir_;
    MaildirMailer spool_;
    void* multi_ = nullptr; // the CURLM that a stop wakes at once
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    int spooled_ = 0;     // mails in the spool
    bool pending_ = true; // there may be mail to hand over
    std::chrono::steady_clock::time_point retryAt_{};
    std::chrono::seconds backoff_;
    std::thread worker_;
};

} // namespace trevonia::server
