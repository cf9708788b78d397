// The web services' stand-in (webservices.py) as a child process on 127.0.0.1: routes scripted
// per test, the channels mode that answers from what the callers made, the journal of every
// request it got with its answer's status, HTTPS with a test certificate (as the phones reach it,
// testing/phone/PhoneWebServices.h) or plain HTTP for a client whose scheme is the point.
#ifndef PAV_TESTING_WEBSERVICES_WEBSERVICES_H
#define PAV_TESTING_WEBSERVICES_WEBSERVICES_H

#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "testing/TestPaths.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/optional.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pav::testing {

class WebServices {
public:
    using Header = std::pair<std::string, std::string>;

    struct Digest {
        std::string user;
        std::string password;
        std::string realm;
        std::string nonce;
    };

    // The promoted-content service's challenge and what answers it.
    struct WmidDigest {
        std::string realm;
        std::string nonce;
        std::string opaque;
        std::string sharedSecret;
        std::string secret;
        std::string token;
        // The WWW-Authenticate value sent instead of the one built from the above; "-": none.
        std::string challenge;
    };

    // One scripted answer; path without the query.
    struct Route {
        std::string method = "GET";
        std::string path;
        int status = 200;
        std::string body;
        // Raw bytes, when set, instead of body.
        boost::optional<std::string> bytes;
        // That many bytes of "x" instead of body (an oversize answer).
        boost::optional<std::size_t> bodySize;
        std::vector<Header> headers;
        int stallMs = 0;
        // How many answers; -1: unlimited.
        int times = -1;
        // Answers 401 with a digest challenge until the request carries these credentials.
        boost::optional<Digest> digest;
        // Answers 401 with a "WMIDDigest" challenge until the request answers it.
        boost::optional<WmidDigest> wmidDigest;
        // Keeps the request's body under a new number, which "{id}" in body stands for (an upload).
        bool keep = false;
        // Answers with the body kept under the number this query parameter gives, or 404 (a download).
        std::string kept;
    };

    struct Request {
        std::string method;
        std::string path;
        std::string query;
        std::vector<Header> headers;
        std::string body;
        // The body's exact bytes (body above is its UTF-8 reading).
        std::string bytes;
        // The answer's status; 0 while it is being answered.
        int status = 0;

        // The value of the first header with that name (any case), or none.
        boost::optional<std::string> header(std::string const& name) const {
            for (auto const& h : headers)
                if (equalNoCase(h.first, name)) return h.second;
            return boost::none;
        }
    };

    // A channel as the channels mode keeps it (see channels.py).
    struct Channel {
        struct Post {
            std::string id;
            std::string title;
            std::string content;
            // Milliseconds since the epoch.
            std::int64_t timePosted = 0;
            std::vector<std::string> comments;
        };
        std::string id;
        std::string displayName;
        std::string description;
        // The owner's PIN and the followers'.
        std::string owner;
        std::vector<std::string> subscribers;
        std::vector<Post> posts;
    };

    // Plain HTTP, or HTTPS with the certificate chain and key files given.
    WebServices() { prv_start("", "", {}); }
    // more: further arguments of the stand-in ("--push-dir", DIR, "--zelpps", PROGRAM...).
    WebServices(std::string const& certificate, std::string const& key, std::vector<std::string> const& more = {})
        : m_tls(true) {
        prv_start(certificate, key, more);
    }
    ~WebServices() {
        if (m_in >= 0) ::close(m_in);
        if (m_out >= 0) ::close(m_out);
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    WebServices(WebServices const&) = delete;
    WebServices& operator=(WebServices const&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path, or https.
    std::string url(std::string const& path) const {
        return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
    }

    void route(Route const& r) {
        std::string text;
        {
            orv::json::Object out(text);
            out.addString("cmd", "route");
            out.addString("method", r.method);
            out.addString("path", r.path);
            out.add("status", r.status);
            out.addString("body", r.body);
            if (r.bytes) out.addString("bodyBase64", base64(*r.bytes));
            if (r.bodySize) out.add("bodySize", static_cast<std::uint64_t>(*r.bodySize));
            {
                orv::json::Array headers = out.beginArray("headers");
                for (auto const& h : r.headers) {
                    orv::json::Array pair = headers.beginArray();
                    pair.addString(h.first);
                    pair.addString(h.second);
                }
            }
            out.add("stallMs", r.stallMs);
            out.add("times", r.times);
            if (r.keep) out.addBool("keep", true);
            if (!r.kept.empty()) out.addString("kept", r.kept);
            if (r.digest) {
                orv::json::Object digest = out.beginObject("digest");
                digest.addString("user", r.digest->user);
                digest.addString("password", r.digest->password);
                digest.addString("realm", r.digest->realm);
                digest.addString("nonce", r.digest->nonce);
            }
            if (r.wmidDigest) {
                orv::json::Object digest = out.beginObject("wmidDigest");
                digest.addString("realm", r.wmidDigest->realm);
                digest.addString("nonce", r.wmidDigest->nonce);
                digest.addString("opaque", r.wmidDigest->opaque);
                digest.addString("sharedSecret", r.wmidDigest->sharedSecret);
                digest.addString("secret", r.wmidDigest->secret);
                digest.addString("token", r.wmidDigest->token);
                digest.addString("challenge", r.wmidDigest->challenge);
            }
        }
        prv_command(text);
    }
    // Every route command of a routes file (one JSON command a line, as scripts/run hands the stand-in
    // its phone.routes), "{base}" in their bodies being this server's address.
    void routesFrom(std::string const& file) {
        std::ifstream in(file);
        if (!in) throw std::runtime_error("can't read " + file);
        std::string const base = url("");
        for (std::string line; std::getline(in, line);) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            for (std::size_t at = line.find("{base}"); at != std::string::npos; at = line.find("{base}", at))
                line.replace(at, 6, base);
            prv_command(line);
        }
    }
    // A route with a status and body, answering that many times (-1: unlimited).
    void route(std::string const& method, std::string const& path, int status, std::string const& body = "",
               int times = -1) {
        Route r;
        r.method = method;
        r.path = path;
        r.status = status;
        r.body = body;
        r.times = times;
        route(r);
    }

    // Every request so far, in arrival order.
    std::vector<Request> journal() {
        std::string const answer = prv_command("{\"cmd\":\"journal\"}");
        orv::json::parser::Value const value(answer);
        std::vector<Request> out;
        for (auto const& entry : value.asObject().get("journal").asArray()) {
            auto const& o = entry.asObject();
            Request r;
            r.method = o.get("method").asString();
            r.path = o.get("path").asString();
            r.query = o.get("query").asString();
            r.body = o.get("body").asString();
            r.bytes = unbase64(o.get("bodyBase64").asString());
            auto const status = o.find("status");
            if (status != o.end()) r.status = status->value->asScalar().asInt32();
            for (auto const& h : o.get("headers").asArray()) {
                auto const& pair = h.asArray();
                auto it = pair.begin();
                std::string name = it->asString();
                ++it;
                r.headers.emplace_back(name, it->asString());
            }
            out.push_back(std::move(r));
        }
        return out;
    }
    void reset() { prv_command("{\"cmd\":\"reset\"}"); }

    // From here on, a request no route matches is answered from the channels, posts and comments
    // the callers made (the channels mode; phone.routes turns it on too).
    void channels() { prv_command("{\"cmd\":\"channels\"}"); }
    // In the channels mode, the post and its comments as if made at that time (ms since the epoch),
    // for the phones that read them afterwards; false for a post the mode does not hold.
    bool postedAt(std::string const& post, std::int64_t timePosted) {
        std::string const answer = prv_command(R"({"cmd":"postedAt","post":")" + post + R"(","timePosted":)" +
                                               std::to_string(timePosted) + "}");
        return answer.find("\"ok\"") != std::string::npos;
    }
    // In the channels mode, the PIN's subscriptions list the channel from now on, as they list a
    // channel of the routes the phone subscribed to: a channel the phone's store holds already.
    void subscribe(std::string const& channel, std::string const& pin) {
        prv_command(R"({"cmd":"subscribe","channel":")" + channel + R"(","pin":")" + pin + R"("})");
    }
    // In the channels mode, owners' new posts wait unanswered from holdPosts() until releasePosts().
    void holdPosts() { prv_command("{\"cmd\":\"holdPosts\"}"); }
    void releasePosts() { prv_command("{\"cmd\":\"releasePosts\"}"); }
    // The channels the channels mode holds, in the order they were made.
    std::vector<Channel> channelState() {
        std::string const answer = prv_command("{\"cmd\":\"channelState\"}");
        orv::json::parser::Value const value(answer);
        std::vector<Channel> out;
        for (auto const& entry : value.asObject().get("channels").asArray()) {
            auto const& o = entry.asObject();
            Channel channel;
            channel.id = o.get("id").asString();
            channel.displayName = o.get("displayName").asString();
            channel.description = o.get("description").asString();
            channel.owner = o.get("owner").asString();
            for (auto const& pin : o.get("subscribers").asArray()) channel.subscribers.push_back(pin.asString());
            for (auto const& p : o.get("posts").asArray()) {
                auto const& post = p.asObject();
                Channel::Post kept{post.get("id").asString(),
                                   post.get("title").asString(),
                                   post.get("content").asString(),
                                   post.get("timePosted").asScalar().asInt64(),
                                   {}};
                for (auto const& comment : post.get("comments").asArray()) kept.comments.push_back(comment.asString());
                channel.posts.push_back(std::move(kept));
            }
            out.push_back(std::move(channel));
        }
        return out;
    }
    // The channel of that name the channels mode holds; an empty one when it holds none.
    Channel channelNamed(std::string const& displayName) {
        for (Channel const& channel : channelState())
            if (channel.displayName == displayName) return channel;
        return Channel();
    }

private:
    static bool equalNoCase(std::string const& a, std::string const& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
    static std::string base64(std::string const& bytes) {
        static char const table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        std::size_t i = 0;
        for (; i + 2 < bytes.size(); i += 3) {
            unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                         (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
            for (int s = 18; s >= 0; s -= 6) out += table[(v >> s) & 63];
        }
        if (i < bytes.size()) {
            unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
            if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
            out += table[(v >> 18) & 63];
            out += table[(v >> 12) & 63];
            out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
            out += '=';
        }
        return out;
    }

    static std::string unbase64(std::string const& text) {
        std::string out;
        unsigned value = 0;
        int bits = 0;
        for (char c : text) {
            int digit;
            if (c >= 'A' && c <= 'Z')
                digit = c - 'A';
            else if (c >= 'a' && c <= 'z')
                digit = c - 'a' + 26;
            else if (c >= '0' && c <= '9')
                digit = c - '0' + 52;
            else if (c == '+')
                digit = 62;
            else if (c == '/')
                digit = 63;
            else
                continue;
            value = (value << 6) | unsigned(digit);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                out += char((value >> bits) & 0xFF);
            }
        }
        return out;
    }

    std::string prv_readLine(int timeoutMs) {
        std::string line;
        for (;;) {
            pollfd p{m_out, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) throw std::runtime_error("web services stand-in did not answer");
            char c;
            if (::read(m_out, &c, 1) != 1) throw std::runtime_error("web services stand-in ended");
            if (c == '\n') return line;
            line += c;
        }
    }
    std::string prv_command(std::string const& text) {
        std::string line = text + "\n";
        std::size_t done = 0;
        while (done < line.size()) {
            ssize_t n = ::write(m_in, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw std::runtime_error("web services stand-in closed its input");
            done += static_cast<std::size_t>(n);
        }
        return prv_readLine(20000);
    }
    void prv_start(std::string const& certificate, std::string const& key, std::vector<std::string> const& more) {
        std::string script = sourceDir() + "/testing/webservices/webservices.py";
        // Debian's interpreter, not whatever shim comes first on the PATH.
        std::string python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
        std::vector<std::string> args{python, script};
        if (m_tls) args.insert(args.end(), {"--cert", certificate, "--key", key});
        args.insert(args.end(), more.begin(), more.end());
        int in[2];
        int out[2];
        if (::pipe(in) != 0) throw std::runtime_error("pipe failed");
        if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
        pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid < 0) throw std::runtime_error("fork failed");
        if (m_pid == 0) {
            // The server must not outlive a test that crashes.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(1);
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
        std::string line = prv_readLine(20000);
        if (line.compare(0, 5, "PORT ") != 0) throw std::runtime_error("web services stand-in did not start: " + line);
        m_port = std::stoi(line.substr(5));
    }

    bool m_tls = false;
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    int m_port = 0;
};

}  // namespace pav::testing

#endif
