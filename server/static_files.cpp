/*
 * Looks up a public file by its URL path, reads it whole and replies with its bytes and
 * modification time. A path outside the public set and a file that cannot be read both get the
 * same 404 page.
 */
#include "server/static_files.h"

#include "server/atomic_file.h"

namespace trevonia::server {

Reply serve_public_file(const DataFolder& folder, const std::string& urlPath) {
    const std::optional<PublicFile> file = folder.public_file(urlPath);
    if (!file) return error_page(404, "Немає такого файлу.");
    std::optional<FileContent> content = read_whole_file(file->path);
    if (!content) return error_page(404, "Немає такого файлу.");
    Reply reply;
    reply.body.assign(content->bytes.constData(), size_t(content->bytes.size()));
    reply.lastModified = content->modified;
    // Chat pages and the none page go out as UTF-8 HTML. Every other public file kind goes out as
    // plain text in windows-1251.
    const bool page = file->kind == FileKind::ChatPage || file->kind == FileKind::NonePage;
    reply.contentType = page ? "text/html; charset=utf-8" : "text/plain; charset=windows-1251";
    return reply;
}

} // namespace trevonia::server
