// The picture cloud connection against the web services' stand-in over HTTPS on 127.0.0.1 (a test CA
// made at test time, trusted through the connection's CA path), and against a recording sender for
// the exact header lines and options.
#include "runtime/http/Curl.h"
#include "runtime/http/Multi.h"
#include "runtime/http/Request.h"
#include "runtime/http/RequestOptions.h"
#include "runtime/http/Response.h"
#include "runtime/http/Sender.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "testing/TempDir.h"
#include "testing/TestCa.h"
#include "testing/webservices/WebServices.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/veridia/Connection.h"
#include "wmgroups/veridia/RequestType.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <boost/filesystem/operations.hpp>
#include <boost/optional/optional_io.hpp>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pav::testing::WebServices;
using tuq::veridia::Connection;
using tuq::veridia::RequestType;

struct Outcome {
    unsigned id;
    RequestType kind;
    unsigned result;
    std::string value;
    bool operator==(Outcome const& o) const {
        return id == o.id && kind == o.kind && result == o.result && value == o.value;
    }
};
std::ostream& operator<<(std::ostream& out, Outcome const& o) {
    return out << "(" << o.id << ", " << o.kind << ", " << o.result << ", \"" << o.value << "\")";
}

std::string const pin = "0a1b2c3d";
std::string const auth = "X-Veridia-Auth:grouptoken42";
std::string const quartoPath = "/quarto/device/GetAppAttrs/581604916385120758";

// One TestCa for the program: making keys and certificates costs more than the tests.
pav::testing::TestCa& testCa() {
    static pav::testing::TestCa ca;
    return ca;
}

class VeridiaConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server = std::make_unique<WebServices>(testCa().certificate(), testCa().key());
        m_settings.caPath = testCa().caDir();
        build();
    }
    void TearDown() override {
        m_connection.reset();
        m_multi.reset();
    }
    void build(orv::http::Sender* sender = nullptr) {
        m_connection.reset();
        m_multi.reset();
        orv::http::Multi::Options options;
        options.m_sender = sender;
        m_multi = std::make_unique<orv::http::Multi>(m_curl, m_loop, options);
        m_connection = std::make_unique<Connection>(*m_multi, orv::os::Permissions(0640, -1, -1), m_settings);
        m_connection->setCompletion([this](unsigned id, RequestType kind, unsigned result, std::string const& value) {
            m_outcomes.push_back({id, kind, result, value});
        });
        m_connection->setPinBlocked([this] { return m_blocked; });
    }
    std::string base() const { return m_server->url(""); }
    // Runs the loop until that many outcomes arrived.
    void waitFor(std::size_t count) {
        pav::testing::Script script;
        script.waitFor("outcomes", [this, count] { return m_outcomes.size() >= count; });
        ASSERT_EQ("", script.run(m_loop, 20000));
    }
    // Runs the loop until one more outcome arrived; returns it.
    Outcome next() {
        waitFor(m_outcomes.size() + 1);
        return last();
    }
    Outcome last() const { return m_outcomes.empty() ? Outcome{0, RequestType::None, 0, "none"} : m_outcomes.back(); }
    void route(std::string const& method, std::string const& path, int status, std::string const& body,
               std::vector<WebServices::Header> headers = {}) {
        WebServices::Route r;
        r.method = method;
        r.path = path;
        r.status = status;
        r.body = body;
        r.headers = std::move(headers);
        m_server->route(r);
    }

    tuq::test::LogCapture m_log;
    pav::testing::TempDir m_dir;
    orv::io::AsyncLoop m_loop;
    orv::http::Curl m_curl;
    Connection::Settings m_settings;
    std::unique_ptr<WebServices> m_server;
    std::unique_ptr<orv::http::Multi> m_multi;
    std::unique_ptr<Connection> m_connection;
    std::vector<Outcome> m_outcomes;
    bool m_blocked = false;
};

// The six requests, each answered by the stand-in; the journal shows what went over the wire.
TEST_F(VeridiaConnectionTest, SixRequestsAgainstTheCloud) {
    std::string const lookup = m_server->url("/geo/lookup?ip=auto&v=2");
    route("POST", quartoPath, 200,
          "<attrs><attr name=\"ipAddrToCountryCodeConverter\" value=\"" + lookup + "\"/></attrs>");
    route("GET", "/geo/lookup", 200, "", {{"mcc", "302"}});
    route("POST", "/arbor/FlashGetAuthzToken", 200, "<r><authHeader value=\"tok:en+/9==\"/></r>");
    route("POST", "/arbor/FlashSetAttribute", 200, "<ok/>");
    route("POST", "/arbor/FlashPutFile", 200, "<file fileId=\"0042\" size=\"9\"/>");
    std::string const picture = std::string("\xFF\xD8 picture \x00\x01\xFF\xD9", 14);
    WebServices::Route download;
    download.path = "/arbor/FlashGetFile";
    download.bytes = picture;
    m_server->route(download);

    std::string const upload = m_dir.file("my picture.jpg");
    std::string const uploaded = "picture bytes\n\t~!";
    std::ofstream(upload, std::ios::binary) << uploaded;
    std::string const destination = m_dir.file("down.jpg");

    m_connection->getMccUrl(m_server->url(quartoPath), 1);
    waitFor(1);
    m_connection->getAuthToken(base(), auth, 2);
    waitFor(2);
    m_connection->registerPin(base(), auth, pin, 3);
    waitFor(3);
    m_connection->requestUpload(base(), auth, pin, upload, 4);
    waitFor(4);
    m_connection->requestDownload(base(), auth, pin, "0042", destination, 5);
    waitFor(5);

    EXPECT_EQ((std::vector<Outcome>{{1, RequestType::LookupMcc, 200, "302"},
                                    {2, RequestType::GetAuthToken, 200, "tok:en+/9=="},
                                    {3, RequestType::RegisterPin, 200, ""},
                                    {4, RequestType::Upload, 200, "0042"},
                                    {5, RequestType::Download, 200, ""}}),
              m_outcomes);
    EXPECT_EQ(picture, pav::testing::readBytes(destination));
    struct stat st;
    ASSERT_EQ(0, ::stat(destination.c_str(), &st));
    mode_t const mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(0640u & ~mask, st.st_mode & 07777);

    struct Expected {
        char const* method;
        char const* path;
        std::string query;
        char const* contentType;
        bool service;
        bool authorised;
        std::string body;
    } const expected[] = {
        {"POST", quartoPath.c_str(), "", "application/x-www-form-urlencoded", true, false,
         "attr=ipAddrToCountryCodeConverter"},
        {"GET", "/geo/lookup", "ip=auto&v=2", nullptr, false, false, ""},
        {"POST", "/arbor/FlashGetAuthzToken", "type=ref&scope=tuq-client&oneTimeUse=true&tokenDuration=3600",
         "application/x-www-form-urlencoded", true, true, ""},
        {"POST", "/arbor/FlashSetAttribute", "PIN=0a1b2c3d&type=client&name=pinRegistered&value=true",
         "application/x-www-form-urlencoded", true, true, ""},
        {"POST", "/arbor/FlashPutFile", "filename=my%20picture.jpg&PIN=0a1b2c3d", "application/octet-stream", true,
         true, uploaded},
        {"GET", "/arbor/FlashGetFile", "fileId=0042&PIN=0a1b2c3d", "application/octet-stream", true, true, ""},
    };
    auto const journal = m_server->journal();
    ASSERT_EQ(6u, journal.size());
    for (std::size_t i = 0; i < journal.size(); ++i) {
        auto const& r = journal[i];
        auto const& e = expected[i];
        SCOPED_TRACE(e.path);
        EXPECT_EQ(e.method, r.method);
        EXPECT_EQ(e.path, r.path);
        EXPECT_EQ(e.query, r.query);
        EXPECT_EQ(e.body, r.body);
        EXPECT_EQ(boost::optional<std::string>("wmgroups/1.0"), r.header("User-Agent"));
        EXPECT_EQ(e.service ? boost::optional<std::string>("tuq") : boost::none, r.header("X-Veridia-Svc"));
        EXPECT_EQ(e.authorised ? boost::optional<std::string>("grouptoken42") : boost::none,
                  r.header("X-Veridia-Auth"));
        if (e.contentType) {
            EXPECT_EQ(boost::optional<std::string>(e.contentType), r.header("Content-Type"));
        }
    }
    // Tokens and answer bodies stay out of the log.
    for (auto const& line : tuq::test::LogCapture::lines()) {
        EXPECT_EQ(std::string::npos, line.find("grouptoken42")) << line;
        EXPECT_EQ(std::string::npos, line.find("tok:en")) << line;
        EXPECT_EQ(std::string::npos, line.find("picture bytes")) << line;
    }
    EXPECT_TRUE(m_log.contains("TUQ::veridia::Connection::veridiaResponse - Upload id=4 status=200"));
}

// Statuses other than 200 are passed on as they are: a failed transfer is 0, an answer without a
// valid status 599, and a local failure (an answer without the value) is kept apart from a server 400.
TEST_F(VeridiaConnectionTest, ResultTable) {
    struct Case {
        int status;
        std::string body;
        unsigned result;
        std::string value;
    } const cases[] = {
        {200, "fileId=\"7\"", 200, "7"},
        {404, "", 404, ""},
        {500, "", 500, ""},
        {400, "", 400, ""},
        {600, "", 599, ""},
        {200, "<file/>", Connection::st_localFailure, ""},
    };
    unsigned id = 0;
    std::string const source = m_dir.file("p.jpg");
    std::ofstream(source) << "x";
    for (auto const& c : cases) {
        SCOPED_TRACE(c.status);
        m_server->reset();
        route("POST", "/arbor/FlashPutFile", c.status, c.body);
        m_connection->requestUpload(base(), auth, pin, source, ++id);
        EXPECT_EQ((Outcome{id, RequestType::Upload, c.result, c.value}), next());
    }

    // No server at all, and a server whose certificate the CA path does not vouch for: no answer.
    m_connection->registerPin("https://127.0.0.1:1", auth, pin, ++id);
    EXPECT_EQ((Outcome{id, RequestType::RegisterPin, 0, ""}), next());
    m_settings.caPath = testCa().otherCaDir();
    build();
    route("POST", "/arbor/FlashSetAttribute", 200, "");
    m_connection->registerPin(base(), auth, pin, ++id);
    EXPECT_EQ((Outcome{id, RequestType::RegisterPin, 0, ""}), next());

    // A download answered 404 leaves no file; an empty 200 an empty one.
    m_settings.caPath = testCa().caDir();
    build();
    std::string const destination = m_dir.file("d.jpg");
    route("GET", "/arbor/FlashGetFile", 404, "gone");
    m_connection->requestDownload(base(), auth, pin, "12", destination, ++id);
    EXPECT_EQ((Outcome{id, RequestType::Download, 404, ""}), next());
    EXPECT_FALSE(boost::filesystem::exists(destination));
    m_server->reset();
    route("GET", "/arbor/FlashGetFile", 200, "");
    m_connection->requestDownload(base(), auth, pin, "12", destination, ++id);
    EXPECT_EQ((Outcome{id, RequestType::Download, 200, ""}), next());
    EXPECT_EQ("", pav::testing::readBytes(destination));
    EXPECT_TRUE(boost::filesystem::exists(destination));
}

// Answers that lack what is asked of them, and requests that can't start, are local failures.
TEST_F(VeridiaConnectionTest, LocalFailures) {
    route("POST", quartoPath, 200, "<attr name=\"ipAddrToCountryCodeConverter\" value=\"http://127.0.0.1:1/plain\"/>");
    route("POST", "/arbor/FlashGetAuthzToken", 200, "<authHeader value=\"\"/>");
    route("GET", "/geo", 200, "");
    m_connection->getMccUrl(m_server->url(quartoPath), 1);
    EXPECT_EQ((Outcome{1, RequestType::GetMccUrl, Connection::st_localFailure, ""}), next());
    EXPECT_EQ(1u, m_server->journal().size());

    // An empty token is a token.
    m_connection->getAuthToken(base(), auth, 2);
    EXPECT_EQ((Outcome{2, RequestType::GetAuthToken, 200, ""}), next());

    // Synchronous: nothing is sent.
    std::size_t const sent = m_server->journal().size();
    m_connection->requestUpload(base(), auth, pin, m_dir.file("missing.jpg"), 3);
    EXPECT_EQ((Outcome{3, RequestType::Upload, Connection::st_localFailure, ""}), last());
    for (char const* fileId : {"", "12a", "../../x", "1&PIN=00000000", "１２"}) {
        m_connection->requestDownload(base(), auth, pin, fileId, m_dir.file("x.jpg"), 4);
        EXPECT_EQ((Outcome{4, RequestType::Download, Connection::st_localFailure, ""}), last()) << fileId;
    }
    EXPECT_EQ(sent, m_server->journal().size());

    // A lookup answer without the header.
    m_server->reset();
    route("POST", quartoPath, 200,
          "<attr name=\"ipAddrToCountryCodeConverter\" value=\"" + m_server->url("/geo") + "\"/>");
    route("GET", "/geo", 200, "");
    m_connection->getMccUrl(m_server->url(quartoPath), 5);
    EXPECT_EQ((Outcome{5, RequestType::LookupMcc, Connection::st_localFailure, ""}), next());
    EXPECT_TRUE(m_log.contains(": Failed to find MCC"));

    // A download whose file can't be created.
    route("GET", "/arbor/FlashGetFile", 200, "data");
    m_connection->requestDownload(base(), auth, pin, "9", m_dir.file("no/such/dir.jpg"), 6);
    EXPECT_EQ((Outcome{6, RequestType::Download, Connection::st_localFailure, ""}), next());
    EXPECT_TRUE(m_log.contains(": Can't create file=\"" + m_dir.file("no/such/dir.jpg") + "\""));
}

// The country-lookup answer: https addresses only, the whole attribute value, and no runaway
// matching on a long answer.
TEST(VeridiaParse, MccUrlExpression) {
    tuq::test::LogCapture log;
    struct Case {
        std::string value;
        bool found;
    } const cases[] = {
        {"https://geo.example.com/lookup", true},
        {"https://geo.example.com:8443/a/b.c?ip=1.2.3.4&x=y", true},
        {"https://127.0.0.1:5000/geo/lookup?ip=auto&v=2", true},
        {"http://geo.example.com/lookup", false},
        {"ftp://geo.example.com/", false},
        {"https://geo.example.com/a b", false},
        {"https://", false},
        {"https://" + std::string(20000, 'a') + "/" + std::string(20000, 'b') + "!", true},
        {"https://" + std::string(20000, 'a') + "/" + std::string(20000, '/') + "?a=b&" + std::string(20000, 'c') + " ",
         false},
    };
    Connection::Settings settings;
    // The expressions are private to the connection; they are reached through an answer.
    orv::io::AsyncLoop loop;
    orv::http::Curl curl;
    struct Recorder : orv::http::Sender {
        boost::shared_ptr<orv::http::Response> send(boost::weak_ptr<orv::http::Request> const& request,
                                                    std::string const& url, orv::http::RequestOptions const&) override {
            urls.push_back(url);
            requests.push_back(request);
            return boost::shared_ptr<orv::http::Response>(new orv::http::Response(true));
        }
        std::vector<std::string> urls;
        std::vector<boost::weak_ptr<orv::http::Request>> requests;
    } recorder;
    orv::http::Multi::Options options;
    options.m_sender = &recorder;
    orv::http::Multi multi(curl, loop, options);
    Connection connection(multi, orv::os::Permissions(0644, -1, -1), settings);
    std::vector<unsigned> results;
    connection.setCompletion(
        [&](unsigned, RequestType, unsigned result, std::string const&) { results.push_back(result); });
    for (auto const& c : cases) {
        recorder.urls.clear();
        results.clear();
        orv::http::Response answer(true);
        std::string const body =
            "<attrs><attr name=\"ipAddrToCountryCodeConverter\" value=\"" + c.value + "\"/></attrs>";
        answer.onData(nullptr, body.data(), body.size());
        answer.complete(CURLE_OK, 200);
        connection.veridiaResponse(1, RequestType::GetMccUrl, "", answer);
        EXPECT_EQ(c.found ? std::vector<std::string>{c.value} : std::vector<std::string>{}, recorder.urls)
            << c.value.substr(0, 60);
        EXPECT_EQ(c.found ? std::vector<unsigned>{} : std::vector<unsigned>{Connection::st_localFailure}, results);
    }
    // Requests the recorder took are ended here, without an answer.
    for (auto const& request : recorder.requests)
        if (auto alive = request.lock()) alive->notifyAborted();
}

// The profile blocked: nothing reaches the network and nothing is reported.
TEST_F(VeridiaConnectionTest, BlockedProfileSendsNothing) {
    m_blocked = true;
    std::string const source = m_dir.file("p.jpg");
    std::ofstream(source) << "x";
    m_connection->getMccUrl(m_server->url(quartoPath), 1);
    m_connection->getAuthToken(base(), auth, 2);
    m_connection->registerPin(base(), auth, pin, 3);
    m_connection->requestUpload(base(), auth, pin, source, 4);
    m_connection->requestDownload(base(), auth, pin, "5", m_dir.file("d.jpg"), 5);
    pav::testing::Script script;
    script.pause(200);
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_TRUE(m_outcomes.empty());
    EXPECT_TRUE(m_server->journal().empty());
    EXPECT_EQ(0u, m_multi->transfers());
    EXPECT_TRUE(
        m_log.contains("TUQ::veridia::Connection::requestUpload - tuq is PIN blocked.  No messages will be sent"));
    EXPECT_TRUE(m_log.contains("TUQ::veridia::Connection::getMccUrl - tuq is PIN blocked.  No messages will be sent"));
}

// A connection gone before its answer reports nothing.
TEST_F(VeridiaConnectionTest, NoCallbackAfterDestruction) {
    WebServices::Route slow;
    slow.method = "POST";
    slow.path = "/arbor/FlashSetAttribute";
    slow.stallMs = 300;
    m_server->route(slow);
    m_connection->registerPin(base(), auth, pin, 1);
    pav::testing::Script script;
    script.waitFor("sent", [this] { return !m_server->journal().empty(); })
        .step("destroy", [this] { m_connection.reset(); })
        .waitFor("done", [this] { return m_multi->transfers() == 0; });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_TRUE(m_outcomes.empty());
}

// The exact lines and options of each request: the user agent first, "X-Veridia-Auth:" with no
// blank, the configured cipher list on every request (transfers included).
TEST(VeridiaRequestOptions, ExactLinesAndOptions) {
    tuq::test::LogCapture log;
    struct Sent {
        std::string url;
        std::vector<std::string> lines;
        orv::http::Method::type method;
        std::string cipherList, caPath, entity;
        bool verifyPeer;
        long timeoutSeconds;
    };
    struct Recorder : orv::http::Sender {
        boost::shared_ptr<orv::http::Response> send(boost::weak_ptr<orv::http::Request> const& request,
                                                    std::string const& url,
                                                    orv::http::RequestOptions const& options) override {
            Sent s{url,
                   {},
                   options.m_method,
                   options.m_cipherList,
                   options.m_caPath,
                   options.m_entity,
                   options.m_verifyPeer,
                   long(options.m_timeout.total_seconds())};
            for (curl_slist* line = options.m_headers; line; line = line->next) s.lines.push_back(line->data);
            sent.push_back(s);
            requests.push_back(request);
            return boost::shared_ptr<orv::http::Response>(new orv::http::Response(true));
        }
        std::vector<Sent> sent;
        std::vector<boost::weak_ptr<orv::http::Request>> requests;
    } recorder;
    pav::testing::TempDir dir;
    std::string const source = dir.file("a&b.jpg");
    std::ofstream(source) << "body";

    orv::io::AsyncLoop loop;
    orv::http::Curl curl;
    orv::http::Multi::Options options;
    options.m_sender = &recorder;
    orv::http::Multi multi(curl, loop, options);
    Connection::Settings settings;
    settings.caPath = "/etc/certs";
    settings.verifyPeer = false;
    settings.userAgent = "agent/2";
    settings.cipherList = "ECDHE+AESGCM";
    settings.timeout = boost::posix_time::seconds(42);
    Connection connection(multi, orv::os::Permissions(0644, -1, -1), settings);
    connection.getMccUrl("https://q.example/quarto/x", 1);
    connection.getAuthToken("https://c.example", auth, 2);
    connection.registerPin("https://c.example", auth, "0a1b2c3d", 3);
    connection.requestUpload("https://c.example", auth, "0a1b2c3d", source, 4);
    connection.requestDownload("https://c.example", auth, "0a1b2c3d", "77", dir.file("d"), 5);

    std::string const form = "Content-Type: application/x-www-form-urlencoded";
    std::string const octets = "Content-Type: application/octet-stream";
    struct Expected {
        std::string url;
        std::vector<std::string> lines;
        orv::http::Method::type method;
        std::string entity;
    } const expected[] = {
        {"https://q.example/quarto/x",
         {"User-Agent: agent/2", "X-Veridia-Svc: tuq"},
         orv::http::Method::POST,
         "attr=ipAddrToCountryCodeConverter"},
        {"https://c.example/arbor/FlashGetAuthzToken?type=ref&scope=tuq-client&oneTimeUse=true&tokenDuration=3600",
         {"User-Agent: agent/2", "X-Veridia-Svc: tuq", form, "X-Veridia-Auth:grouptoken42"},
         orv::http::Method::POST,
         ""},
        {"https://c.example/arbor/FlashSetAttribute?PIN=0a1b2c3d&type=client&name=pinRegistered&value=true",
         {"User-Agent: agent/2", "X-Veridia-Svc: tuq", form, "X-Veridia-Auth:grouptoken42"},
         orv::http::Method::POST,
         ""},
        {"https://c.example/arbor/FlashPutFile?filename=a%26b.jpg&PIN=0a1b2c3d",
         {"User-Agent: agent/2", "X-Veridia-Svc: tuq", octets, "X-Veridia-Auth:grouptoken42"},
         orv::http::Method::POST,
         "body"},
        {"https://c.example/arbor/FlashGetFile?fileId=77&PIN=0a1b2c3d",
         {"User-Agent: agent/2", "X-Veridia-Svc: tuq", octets, "X-Veridia-Auth:grouptoken42"},
         orv::http::Method::GET,
         ""},
    };
    ASSERT_EQ(5u, recorder.sent.size());
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].url);
        Sent const& s = recorder.sent[i];
        EXPECT_EQ(expected[i].url, s.url);
        EXPECT_EQ(expected[i].lines, s.lines);
        EXPECT_EQ(expected[i].method, s.method);
        EXPECT_EQ(expected[i].entity, s.entity);
        EXPECT_EQ("ECDHE+AESGCM", s.cipherList);
        EXPECT_EQ("/etc/certs", s.caPath);
        EXPECT_FALSE(s.verifyPeer);
        EXPECT_EQ(42, s.timeoutSeconds);
    }
    for (auto const& request : recorder.requests)
        if (auto alive = request.lock()) alive->notifyAborted();
}

TEST(VeridiaRequestType, PrintedByName) {
    struct Case {
        unsigned code;
        char const* text;
    } const cases[] = {{0, "None"},      {1, "Download"},          {2, "Upload"},      {3, "GetMccUrl"},
                       {4, "LookupMcc"}, {5, "GetAuthToken"},      {6, "ExpireToken"}, {7, "RegisterPin"},
                       {8, "ListFiles"}, {9, "*unknown* [code=9]"}};
    for (auto const& c : cases) {
        std::ostringstream out;
        out << static_cast<RequestType>(c.code);
        EXPECT_EQ(c.text, out.str());
    }
}

}  // namespace
