#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <httplib.h>

namespace Kestrune::Server {

// Serves a folder of static files (the game's web bundle) for GET and HEAD: "/" is index.html,
// .wasm goes out as application/wasm, every reply says "no-cache" with an ETag so a browser
// revalidates cheaply (the bundle's names carry no version), and large binary files are sent
// gzipped to clients that take it. Paths that leave the folder, hidden files and anything but
// regular files are not found.
class WebRoot {
public:
    explicit WebRoot(std::filesystem::path folder);

    // Registers the routes; the API's own paths keep their handlers.
    void Register(httplib::Server& http);
    // The file a request path names, or nothing.
    std::optional<std::filesystem::path> Resolve(const std::string& path) const;
    static std::string ContentType(const std::filesystem::path& file);

private:
    void Serve(const httplib::Request& req, httplib::Response& res);
    // The file's bytes gzipped, made once per version of the file.
    std::string Gzipped(const std::filesystem::path& file, const std::string& etag, const std::string& body);

    std::filesystem::path m_Folder;
    std::mutex m_Mutex;
    std::map<std::filesystem::path, std::pair<std::string, std::string>> m_Gzipped;  // file -> etag, bytes
};

}  // namespace Kestrune::Server
