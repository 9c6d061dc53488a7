/*
 * Keeps one static HTML chat page for each network game, newest line first, and clients poll it by
 * its modification time. The lines sit between two marker comments so that chat_page_lines can
 * read back what chat_page_html wrote. handle first checks the line, the game's state file and the
 * chat key. Under a lock for the page's path, it then rereads the page, prepends one line, trims
 * the result and writes the whole page atomically. Disk quota is charged only when a page is first
 * created.
 */
#include "server/chat_page.h"

#include "game/state_text.h"
#include "game/text1251.h"
#include "net/chat_line.h"
#include "net/join_code.h"
#include "server/atomic_file.h"
#include "server/log.h"

#include <QDateTime>
#include <algorithm>

namespace trevonia::server {

namespace {

// Both markers include their newline and are found by exact bytes, so a page written with any
// other form reads as having no lines.
const QByteArray LinesBegin = "<!--lines-->\n";
const QByteArray LinesEnd = "<!--/lines-->\n";
// These limit the number of lines on a page and the sender and text lengths, counted in UTF-16
// units after trimming.
constexpr int MaxLines = 300;
constexpr int MaxSender = 40;
constexpr int MaxText = 500;

const char PageHead[] = R"(<!DOCTYPE html>
<html lang="uk">
<head>
<meta charset="utf-8">
<title>Тревонія: чат гри</title>
<style>
body { background: #f4ecd8; color: #3a2a12; font-family: sans-serif; font-size: 10pt; margin: 4px; }
p { margin: 2px 0; }
.time { color: #8a7a5a; }
.seat1 b { color: #b01818; } .seat2 b { color: #1838b0; } .seat3 b { color: #187a28; } .seat4 b { color: #6a4a1a; }
</style>
</head>
<body>
)";
const char PageTail[] = "</body>\n</html>\n";

} // namespace

QString html_escaped(const QString& text)
{
    // toHtmlEscaped does not replace the apostrophe, so it is replaced here as well.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QByteArray chat_page_html(const QStringList& lines)
{
    QByteArray page = PageHead;
    page += LinesBegin;
    // Lines are already HTML and are written unchanged, one per line between the markers.
    for (const QString& line : lines)
        page += line.toUtf8() + '\n';
    page += LinesEnd;
    page += PageTail;
    return page;
}

QStringList chat_page_lines(const QByteArray& page)
{
    const qsizetype begin = page.indexOf(LinesBegin);
    const qsizetype end = page.indexOf(LinesEnd);
    // A page without both markers in order gives no lines, so the next write starts the page
    // afresh.
    if (begin < 0 || end < begin) return {};
    const qsizetype from = begin + LinesBegin.size();
    QStringList lines = QString::fromUtf8(page.mid(from, end - from)).split(QLatin1Char('\n'));
    // Drops the empty piece after the final newline: "a\nb\n" splits into a, b and an empty
    // string.
    lines.removeAll(QString());
    return lines;
}

Reply ChatPages::handle(const QString& message, const QString& client)
{
    const std::optional<ChatLine> line = parse_chat_line(message);
    // Only types with two or more players, seats 1 to ChatSeatGame and well-formed codes get a
    // page.
    if (!line || game_type(line->gameType).players < 2 || line->seat < 1 || line->seat > ChatSeatGame ||
        !is_game_code(line->gameCode) || !is_code_text(line->chatKey, 3))
        return error_page(400, "Невірний рядок чату.");
    const QString sender = line->sender.trimmed();
    const QString text = line->text.trimmed();
    if (sender.size() > MaxSender || text.size() > MaxText) return error_page(413, "Задовгий рядок чату.");
    // A blank line is accepted without writing anything.
    if (text.isEmpty()) return done_reply();

    // A page belongs to a game the server knows and carries that game's key: nobody can open pages
    // for games that do not exist.
    const QString folder = game_type(line->gameType).server_folder();
    const std::optional<StoredState> state =
        states_.get(folder_.state_file(QLatin1StringView(game_type(line->gameType).folder), line->gameCode));
    const std::optional<Slot> game =
        state ? parse_state_text(from1251(QByteArray::fromStdString(*state->body))) : std::nullopt;
    // The key that was sent need only be a prefix of the game's ChatKey.
    if (!game || !game->ChatKey.startsWith(line->chatKey)) return error_page(404, "Немає такої гри.");

    const QString path = folder_.file(folder + chat_page_name(line->gameCode, line->chatKey));
    // Without this lock, two lines arriving together would each read the same old page and one of
    // them would be lost.
    std::lock_guard lock(locks_.lock_for(path));
    QStringList lines;
    time_t previous = 0;
    if (const std::optional<FileContent> page = read_whole_file(path)) {
        lines = chat_page_lines(page->bytes);
        previous = page->modified;
    } else if (const std::optional<int> refused = quota_.take(DiskQuota::Kind::ChatPage, client)) {
        return quota_refusal(*refused);
    }
    const QString shownSender = sender.isEmpty() ? QStringLiteral("?") : sender;
    // The seat number selects one of the seatN colour classes in the page style, and the time is
    // the server's local hour and minute.
    lines.prepend(QStringLiteral("<p class=\"seat%1\"><span class=\"time\">%2</span> <b>%3:</b> %4</p>")
                      .arg(line->seat)
                      .arg(QTime::currentTime().toString(QStringLiteral("HH:mm")), html_escaped(shownSender),
                           html_escaped(text)));
    // The new line comes first, so cutting the list removes the oldest lines.
    if (lines.size() > MaxLines) lines.resize(MaxLines);
    qsizetype bytes = 0;
    // Counts UTF-8 bytes plus one newline for each line. At the first line that takes the total
    // over MaxChatLinesBytes, that line and every older one are dropped.
    for (qsizetype kept = 0; kept < lines.size(); ++kept) {
        bytes += lines.at(kept).toUtf8().size() + 1;
        // The newest line stays whatever its size: it is bounded by itself.
        if (bytes > MaxChatLinesBytes && kept > 0) {
            lines.resize(kept);
            break;
        }
    }
    // Last-Modified has whole seconds: every line moves it on by at least one, or a client polling the
    // header would miss a line sent within the same second.
    const time_t stamp = std::max<time_t>(::time(nullptr), previous + 1);
    if (!write_atomically(path, chat_page_html(lines), stamp)) {
        log_line(QStringLiteral("chat: cannot write %1").arg(path));
        return error_page(500, "Не вдалося додати рядок.");
    }
    Reply reply = done_reply();
    // The stamp is returned so the reply's Last-Modified matches the file that was just written.
    reply.lastModified = stamp;
    return reply;
}

} // namespace trevonia::server
