/*
 * Answers GET requests with files from one folder. A request path is first resolved to a real file
 * inside that folder, and the file's size and modification time become an ETag that decides
 * between a 304 without a body and a full reply. The body is read whole into memory, and for large
 * binary types it is swapped for a gzipped copy, cached per file and shared between requests under
 * a mutex. The handler given to the HTTP server holds a pointer to this object, so the object must
 * live as long as the server may call it.
 */
#include "server/WebRoot.h"

#include <zlib.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace Kestrune::Server {

namespace fs = std::filesystem;

namespace {

// Size and modification time stand for the content, so a 304 costs no read of the file: 2048 bytes
// with a time count of 77 give "2048-77", with the quotes that HTTP wants around an entity tag.
std::string Etag(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    const auto time = fs::last_write_time(file, ec).time_since_epoch().count();
    return "\"" + std::to_string(size) + "-" + std::to_string(time) + "\"";
}

std::optional<std::string> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One deflate call is enough because deflateBound sizes the buffer for the worst case. An empty
// result means failure, and Serve then sends the plain bytes.
std::string Gzip(const std::string& body) {
    z_stream z{};
    // 15 + 16: a gzip wrapper rather than zlib's own.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&z, body.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int done = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return done == Z_STREAM_END ? out : std::string();
}

// The HTTP layer already compresses text types itself; these it sends as they are.
bool WorthGzipping(const std::string& type, size_t size) {
    return size >= 1024 && (type == "application/wasm" || type == "application/octet-stream" || type == "font/ttf");
}

bool AcceptsGzip(const httplib::Request& req) {
    return req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
}

}  // namespace

// Links and dots in the folder's own path are resolved here, because Resolve compares it part by
// part with a canonical file path.
WebRoot::WebRoot(fs::path folder) : m_Folder(fs::weakly_canonical(std::move(folder))) {}

std::string WebRoot::ContentType(const fs::path& file) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"}, {".js", "text/javascript"},   {".wasm", "application/wasm"},
        {".json", "application/json"},         {".webmanifest", "application/manifest+json"},
        {".png", "image/png"},                 {".svg", "image/svg+xml"},    {".css", "text/css"},
        {".ico", "image/x-icon"},              {".txt", "text/plain; charset=utf-8"},
        {".ttf", "font/ttf"}};
    // The lookup is case-sensitive: ".PNG" is not ".png" and goes out as application/octet-stream.
    const auto it = types.find(file.extension().string());
    return it == types.end() ? "application/octet-stream" : it->second;
}

std::optional<fs::path> WebRoot::Resolve(const std::string& path) const {
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return std::nullopt;
    std::string relative = path.substr(1);
    // "/" becomes "index.html" and "/help/" becomes "help/index.html"; "/help" stays a directory
    // name and fails the regular file test below.
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    fs::path candidate = m_Folder;
    for (const auto& part : fs::path(relative)) {
        const std::string name = part.string();
        // No way out of the folder, and no dot files (editor and VCS leftovers).
        if (name.empty() || name.front() == '.' || name.find('\\') != std::string::npos) return std::nullopt;
        // Appending a rooted part replaces the path built so far: on POSIX "//etc/x" turns the
        // candidate into /etc/x, which only the prefix comparison below turns away.
        candidate /= part;
    }
    std::error_code ec;
    const fs::path real = fs::canonical(candidate, ec);
    if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
    // A link inside the folder must not lead out of it either.
    const auto [end, _] = std::mismatch(m_Folder.begin(), m_Folder.end(), real.begin(), real.end());
    // Reaching the folder's end means that all its parts lead the real path. Comparing parts
    // rather than text keeps /srv/web2/a from passing as a file of /srv/web.
    if (end != m_Folder.end()) return std::nullopt;
    return real;
}

void WebRoot::Register(httplib::Server& http) {
    const auto handler = [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); };
    // Everything but the API's own folders; those keep their 404 and 405 replies.
    static const char* files = R"(/(?!Client/|provider/).*)";
    // httplib runs GET handlers for HEAD as well. The lookahead leaves "/Client/x" alone but still
    // matches "/Clients/x".
    http.Get(files, handler);
}

void WebRoot::Serve(const httplib::Request& req, httplib::Response& res) {
    const auto file = Resolve(req.path);
    if (!file) {
        res.status = 404;
        return;
    }
    const std::string etag = Etag(*file);
    const std::string type = ContentType(*file);
    // These headers are set before the ETag test so that a 304 carries them too.
    res.set_header("Cache-Control", "no-cache");
    res.set_header("ETag", etag);
    res.set_header("Vary", "Accept-Encoding");
    if (req.get_header_value("If-None-Match") == etag) {
        res.status = 304;
        return;
    }
    auto body = ReadWhole(*file);
    if (!body) {
        res.status = 404;
        return;
    }
    if (WorthGzipping(type, body->size()) && AcceptsGzip(req)) {
        std::string gzipped = Gzipped(*file, etag, *body);
        if (!gzipped.empty()) {
            res.set_header("Content-Encoding", "gzip");
            body = std::move(gzipped);
        }
    }
    res.status = 200;
    res.set_content(std::move(*body), type);
}

// The lock is not held while compressing, so one slow file does not hold up requests for others.
// Two requests for the same new file may both compress it, and the later one overwrites the entry.
// The key is the file alone, so a new version replaces the old bytes instead of adding to them.
std::string WebRoot::Gzipped(const fs::path& file, const std::string& etag, const std::string& body) {
    {
        std::lock_guard lock(m_Mutex);
        if (auto it = m_Gzipped.find(file); it != m_Gzipped.end() && it->second.first == etag) return it->second.second;
    }
    std::string gzipped = Gzip(body);
    std::lock_guard lock(m_Mutex);
    m_Gzipped[file] = {etag, gzipped};
    return gzipped;
}

}  // namespace Kestrune::Server
