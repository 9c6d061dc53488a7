/*
 * Builds and parses the site-account request string and the account file text. A request is a
 * 13-character head, then the login, "*1*", the password and "*2*", and it may end with an
 * 8-character game code and a seat digit. The parser removes that tail first, then reads the head
 * by position and the login up to the first "*1*". The account file is parsed by the first
 * occurrence of each marker.
 */
#include "net/account_text.h"

namespace trevonia {

namespace {
const QString Marker1 = QStringLiteral("*1*");
const QString Marker2 = QStringLiteral("*2*");
const QString Marker3 = QStringLiteral("*3*");
constexpr int HeadLength = 13; // type digit, operation digit, 8 code characters, 3 point digits
constexpr int GameLength = 9;  // GameCode and seat after the documented end

int digit(QChar c)
{
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
}
} // namespace

QString build_account_request(const AccountRequest& request)
{
    return QLatin1Char(' ') + QString::number(request.gameType) + QString::number(int(request.operation)) +
           request.playerCode + QStringLiteral("%1").arg(request.points, 3, 10, QLatin1Char('0')) +
           request.login + Marker1 + request.password + Marker2 +
           (request.gameCode.isEmpty() ? QString() : request.gameCode + QString::number(request.seat));
}

std::optional<AccountRequest> parse_account_request(const QString& code)
{
    // The type is written as a number with a blank in front; a client may drop the blank.
    QString text = code.startsWith(QLatin1Char(' ')) ? code.mid(1) : code;
    AccountRequest request;
    if (!text.endsWith(Marker2)) {
        // A tail is looked for only when the text does not end in "*2*". For "...*2*AB12CD343" the
        // last character gives seat 3, the text before the last nine characters must end in "*2*",
        // and the game code is the eight characters between.
        const int seat = text.size() > GameLength ? digit(text.back()) : -1;
        if (seat < 1 || seat > 3 || !QStringView(text).chopped(GameLength).endsWith(Marker2))
            return std::nullopt;
        request.seat = seat;
        request.gameCode = text.mid(text.size() - GameLength, GameLength - 1);
        text.chop(GameLength);
    }
    // The shortest accepted request is 19 characters, the head and both markers, so an empty login
    // and password still pass.
    if (text.size() < HeadLength + Marker1.size() + Marker2.size()) return std::nullopt;
    request.gameType = digit(text.at(0));
    const int op = digit(text.at(1));
    if (request.gameType < 0 || op < 1 || op > 3) return std::nullopt;
    request.operation = AccountOp(op);
    request.playerCode = text.mid(2, 8);
    request.points = 0;
    for (int i = 10; i < HeadLength; ++i) {
        const int d = digit(text.at(i));
        if (d < 0) return std::nullopt;
        request.points = request.points * 10 + d;
    }
    // The search starts past the head, so a "*1*" in the player code or points is not taken as the
    // login's end. The password may still contain either marker.
    const qsizetype marker1 = text.indexOf(Marker1, HeadLength);
    // The request ends with the second marker, so only the login is cut at a marker.
    if (marker1 < 0 || !text.endsWith(Marker2) || text.size() - Marker2.size() < marker1 + Marker1.size())
        return std::nullopt;
    // A text ending "*1*2*", where "*1*" and the final "*2*" share a star, is rejected by the
    // check above, so the password length here is never negative.
    request.login = text.mid(HeadLength, marker1 - HeadLength);
    const qsizetype passwordStart = marker1 + Marker1.size();
    request.password = text.mid(passwordStart, text.size() - Marker2.size() - passwordStart);
    return request;
}

QString build_account_file(const AccountFile& file)
{
    return file.login + Marker1 + file.password + Marker2 + file.reply + Marker3;
}

AccountFile parse_account_file(const QString& text)
{
    AccountFile file;
    const qsizetype m1 = text.indexOf(Marker1);
    const qsizetype m2 = text.indexOf(Marker2);
    const qsizetype m3 = text.indexOf(Marker3);
    if (m1 >= 0) file.login = text.left(m1);
    // The password is read only when "*2*" begins after the end of "*1*"; the reply likewise needs
    // "*3*" after "*2*".
    if (m1 >= 0 && m2 >= m1 + Marker1.size())
        file.password = text.mid(m1 + Marker1.size(), m2 - m1 - Marker1.size());
    if (m2 >= 0 && m3 >= m2 + Marker2.size())
        file.reply = text.mid(m2 + Marker2.size(), m3 - m2 - Marker2.size());
    return file;
}

} // namespace trevonia
