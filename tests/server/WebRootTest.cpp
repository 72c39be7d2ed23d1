// The backend serving the web bundle from its own origin, and answering other origins' pages
// only when told to.
#include <filesystem>
#include <fstream>
#include <string>

#include "BackendFixture.h"

namespace Kestrune::Server::Tests {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Fills a fresh bundle before each test but leaves the server stopped, because the allowed origins
// differ from test to test and are fixed at start. Each test therefore calls StartWith before it
// asks for Client().
class WebRootTest : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        m_Bundle = m_Dir / "bundle";
        // The streams in Write create files but no directories, so sub has to exist before
        // sub/index.html is written, as fonts must before the font.
        fs::create_directories(m_Bundle / "sub");
        Write("index.html", "<!doctype html><title>Kestrune</title>");
        Write("kestrune.js", std::string(4000, 'j'));
        // Compressible, and large enough to be worth it.
        std::string wasm = "\0asm";
        // The numbers come round every 17 blocks, so about 32 KB of text shrinks far below the
        // quarter of its size that the gzip test demands.
        for (int i = 0; i < 5000; ++i) wasm += "block" + std::to_string(i % 17);
        Write("kestrune.wasm", wasm);
        Write("sub/index.html", "nested");
        fs::create_directories(m_Bundle / "fonts");
        Write("fonts/Emoji.ttf", std::string(3000, 'f'));
        Write(".hidden", "secret");
        std::ofstream(m_Dir / "outside.txt") << "not in the bundle";
        // The request path /link.txt looks harmless and lies inside the bundle; only its target is
        // outside. A check on the path's text alone would let it through.
        fs::create_symlink(m_Dir / "outside.txt", m_Bundle / "link.txt");
    }

    // The temporary stream closes at the end of the statement, so the bytes are on disk when Write
    // returns. Binary mode keeps them exact for the comparisons with Read.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(m_Bundle / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(m_Bundle / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Needs the bundle path that SetUp sets. With an empty list, no other origin is allowed.
    void StartWith(const std::vector<std::string>& origins) {
        StartServer(3600, ServerOptions::Simulator::LoopbackOnly, [&](ServerOptions& o) {
            o.WebRoot = m_Bundle.string();
            o.AllowedOrigins = origins;
        });
    }

    fs::path m_Bundle;
};

TEST_F(WebRootTest, FilesAreServedWithTheirTypeAndCachingHeaders) {
    StartWith({});
    auto& http = Client().Http();
    struct Case {
        const char* path;
        const char* file;
        const char* type;
    };
    // The paths ending in a slash name directories and must yield the index.html inside them, at
    // the root and in sub alike.
    for (const Case& c : {Case{"/", "index.html", "text/html; charset=utf-8"},
                          Case{"/index.html", "index.html", "text/html; charset=utf-8"},
                          Case{"/kestrune.wasm", "kestrune.wasm", "application/wasm"},
                          Case{"/kestrune.js", "kestrune.js", "text/javascript"},
                          Case{"/sub/", "sub/index.html", "text/html; charset=utf-8"},
                          Case{"/fonts/Emoji.ttf", "fonts/Emoji.ttf", "font/ttf"}}) {
        SCOPED_TRACE(c.path);
        auto r = http.Get(c.path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(r->body, Read(c.file));
        EXPECT_EQ(r->get_header_value("Cache-Control"), "no-cache");
        // The same version of the file is not sent again.
        const std::string etag = r->get_header_value("ETag");
        // Stops here when the tag is missing, since the conditional request below would then have
        // nothing to match.
        ASSERT_FALSE(etag.empty());
        auto again = http.Get(c.path, {{"If-None-Match", etag}});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 304);
        EXPECT_TRUE(again->body.empty());
    }
}

TEST_F(WebRootTest, TheWasmAndTheFontsGoOutGzippedToClientsThatTakeThem) {
    StartWith({});
    auto& http = Client().Http();
    for (const char* file : {"kestrune.wasm", "fonts/Emoji.ttf"}) {
        SCOPED_TRACE(file);
        const std::string path = std::string("/") + file;
        // Left on, decompression would have the client unpack the body, and the size compared
        // below would not be the size sent. It is set in every round because the end of the round
        // turns it on again.
        http.set_decompress(false);
        auto plain = http.Get(path, {{"Accept-Encoding", "identity"}});
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->body, Read(file));
        EXPECT_FALSE(plain->has_header("Content-Encoding"));

        auto zipped = http.Get(path, {{"Accept-Encoding", "gzip"}});
        ASSERT_TRUE(zipped);
        EXPECT_EQ(zipped->get_header_value("Content-Encoding"), "gzip");
        // For the 3000-byte font this means fewer than 750 bytes.
        EXPECT_LT(zipped->body.size(), plain->body.size() / 4);
        // httplib's client undoes it: the bytes are the file's.
        http.set_decompress(true);
        auto unzipped = http.Get(path, {{"Accept-Encoding", "gzip"}});
        ASSERT_TRUE(unzipped);
        EXPECT_EQ(unzipped->body, Read(file));
    }
}

TEST_F(WebRootTest, NothingOutsideTheBundleNorHiddenIsServed) {
    StartWith({});
    auto& http = Client().Http();
    // Two paths climb out with plain dots and one with percent-encoded ones, one leaves through
    // the symlink, and one names a hidden file that does exist in the bundle. All get the same 404
    // as the files that are simply missing.
    for (const char* path : {"/../outside.txt", "/sub/../../outside.txt", "/link.txt", "/.hidden", "/missing.js",
                             "/sub/missing", "/%2e%2e/outside.txt"}) {
        SCOPED_TRACE(path);
        auto r = http.Get(path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 404);
        // These are the contents of outside.txt and .hidden: a 404 whose body still carried them
        // would pass the status check.
        EXPECT_EQ(r->body.find("not in the bundle"), std::string::npos);
        EXPECT_EQ(r->body.find("secret"), std::string::npos);
    }
}

TEST_F(WebRootTest, TheApiKeepsItsPathsBesideTheBundle) {
    StartWith({});
    const Session guest = NewGuest();
    EXPECT_FALSE(guest.Ticket.empty());
    // The login call is a POST, so a GET must be refused for its method. A 404 would mean that the
    // path had been looked up as a file of the bundle.
    auto r = Client().Http().Get("/Client/LoginWithAndroidDeviceID");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 405);
}

TEST_F(WebRootTest, OnlyAllowedOriginsGetCorsHeaders) {
    const std::string allowed = "https://play.kestrune.example", other = "https://elsewhere.example";
    const httplib::Headers preflight = {{"Access-Control-Request-Method", "POST"},
                                        {"Access-Control-Request-Headers", "content-type, x-authorization"}};
    struct Case {
        std::vector<std::string> origins;
        std::string origin;
        bool answered;
    };
    // The second case puts the allowed origin last in the list, so matching just the first entry
    // would fail. The last case has an empty list, which must not mean that everyone is allowed.
    for (const Case& c : {Case{{allowed}, allowed, true}, Case{{other, allowed}, allowed, true},
                          Case{{allowed}, other, false}, Case{{}, allowed, false}}) {
        SCOPED_TRACE(c.origin + (c.origins.empty() ? " with no origin allowed" : ""));
        StartWith(c.origins);
        auto& http = Client().Http();
        // Headers is a multimap, where emplace adds beside an existing entry, so each case puts
        // its Origin into its own copy.
        httplib::Headers headers = preflight;
        headers.emplace("Origin", c.origin);
        auto r = http.Options("/Client/LoginWithAndroidDeviceID", headers);
        ASSERT_TRUE(r);
        if (c.answered) {
            EXPECT_EQ(r->status, 204);
            EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), c.origin);
            EXPECT_NE(r->get_header_value("Access-Control-Allow-Headers").find("X-Authorization"), std::string::npos);
            EXPECT_NE(r->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
        } else {
            EXPECT_NE(r->status, 204);
            EXPECT_FALSE(r->has_header("Access-Control-Allow-Origin"));
        }
        // The call itself: its reply says whether the page may read it.
        auto call = http.Post("/Client/LoginWithAndroidDeviceID", {{"Origin", c.origin}},
                              json{{"AndroidDeviceId", "web-origin-test"}, {"CreateAccount", true}, {"TitleId", "KESTRUNE"}}.dump(),
                              "application/json");
        ASSERT_TRUE(call);
        // The call succeeds for a refused origin too. What differs is the header, without which a
        // browser keeps the reply from the page.
        EXPECT_EQ(call->status, 200) << call->body;
        EXPECT_EQ(call->has_header("Access-Control-Allow-Origin"), c.answered);
        // The origins are fixed at start, so this server has to go before the next case starts its
        // own.
        StopServer();
    }
}

}  // namespace
}  // namespace Kestrune::Server::Tests
