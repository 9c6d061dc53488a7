/*
 * Builds the plain replies that handlers return: HTML error pages, bare 200 bodies with the
 * default text type, and dates in the HTTP format.
 */
#include "server/reply.h"

#include <cstdio>

namespace trevonia::server {

Reply error_page(int status, const std::string& message)
{
    Reply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + std::to_string(status) +
                 "</title></head><body><p>" + message + "</p></body></html>\n";
    return reply;
}

// Status and content type stay at Reply's defaults: 200 and plain UTF-8 text.
Reply done_reply(const std::string& word)
{
    Reply reply;
    reply.body = word;
    return reply;
}

std::string http_date(time_t when)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    struct tm t {};
    // Uses fixed English day and month names instead of strftime; tm_wday counts from Sunday and
    // tm_mon from January, as the tables do.
    gmtime_r(&when, &t);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[t.tm_wday], t.tm_mday,
                  months[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

} // namespace trevonia::server
