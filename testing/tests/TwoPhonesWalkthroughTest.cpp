// The README's quick start and the two-phone walkthroughs of docs/two-phones.md ("Two phones", and
// without the server's contact lists), run as written from a private copy of the checkout's top
// (testing/tests/Terminal.h), so the sandboxes and sockets are the test's own. In a walkthrough, the
// first four command blocks are terminals that last until Ctrl-C (SIGINT to their process group, as a
// terminal sends it): the two runs and their watches; the blocks after them are one shell that runs
// their commands in turn, pav driven through scripts/uidrive among them. The output the document
// shows must appear on the watches, and every service must end its log with its complete shutdown,
// having logged no error.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/tests/Terminal.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pav::testing::CheckoutCopy;
using pav::testing::occurrences;
using pav::testing::readWhole;
using pav::testing::Terminal;

// A section of a document, by its "## " heading.
struct Section {
    char const* document;  // from the checkout's top
    char const* heading;
};
// The sections this test runs as written; scripts/check-docs holds every command block of the README
// to these.
Section const st_quickStart{"README.md", "Quick start"};
Section const st_twoPhones{"docs/two-phones.md", "Two phones"};
Section const st_withoutContacts{"docs/two-phones.md", "Two phones without contact lists"};

// What a document's section holds: its command blocks in order, and the lines of output it shows.
struct Walkthrough {
    std::vector<std::vector<std::string>> terminals;
    std::vector<std::string> shown;
};

Walkthrough readWalkthrough(Section const& from) {
    Walkthrough walkthrough;
    std::string const text = readWhole(pav::testing::sourceDir() + "/" + from.document);
    std::size_t const start = text.find(std::string("\n## ") + from.heading + "\n");
    if (start == std::string::npos) return walkthrough;
    std::istringstream section(text.substr(start + 1, text.find("\n## ", start + 1) - start));
    enum { Prose, Commands, Output } in = Prose;
    for (std::string line; std::getline(section, line);) {
        if (line.rfind("```", 0) == 0) {
            in = in != Prose ? Prose : line == "```sh" ? Commands : Output;
            if (in == Commands) walkthrough.terminals.emplace_back();
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (in == Commands) walkthrough.terminals.back().push_back(line);
        if (in == Output) walkthrough.shown.push_back(line);
    }
    return walkthrough;
}

// True when the line is the pattern, each "..." of it standing for any text.
bool matches(std::string const& line, std::string const& pattern) {
    std::size_t dots = pattern.find("...");
    if (dots == std::string::npos) return line == pattern;
    if (line.compare(0, dots, pattern, 0, dots) != 0) return false;
    std::size_t at = dots;
    for (std::size_t from = dots + 3;; from = dots + 3) {
        dots = pattern.find("...", from);
        std::string const piece = pattern.substr(from, dots == std::string::npos ? std::string::npos : dots - from);
        // The last piece ends the line.
        if (dots == std::string::npos)
            return line.size() >= at + piece.size() &&
                   line.compare(line.size() - piece.size(), piece.size(), piece) == 0;
        std::size_t const found = line.find(piece, at);
        if (found == std::string::npos) return false;
        at = found + piece.size();
    }
}

bool shows(std::string const& output, std::string const& pattern) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (matches(line, pattern)) return true;
    return false;
}

// The first PIN the text names after "has PIN ".
std::string pinIn(std::string const& text) {
    std::size_t const at = text.find("has PIN ");
    return at == std::string::npos ? std::string() : text.substr(at + 8, 8);
}

// The URI of the user whose addition the watch showed with that PIN, or "".
std::string userUriOf(std::string const& watched, std::string const& pin) {
    std::string const added = "{\"listAdd\":{\"type\":\"user\",\"elements\":[{\"uri\":\"";
    std::string const named = "\",\"displayName\":\"" + pin + "\",\"pins\":[\"" + pin + "\"]";
    for (std::size_t at = watched.find(added); at != std::string::npos; at = watched.find(added, at + 1)) {
        std::size_t const uri = at + added.size(), end = watched.find('"', uri);
        if (end != std::string::npos && watched.compare(end, named.size(), named) == 0)
            return watched.substr(uri, end - uri);
    }
    return "";
}

class TwoPhonesWalkthroughTest : public ::testing::Test {
protected:
    std::string log(std::string const& phone, std::string const& service) const { return m_top.log(phone, service); }
    // Starts the terminal of the block: a command that lasts, or a shell.
    Terminal& open(std::size_t block, std::vector<std::string> const& commands) {
        std::string const output = m_top.file("terminal" + std::to_string(block + 1));
        bool const lasts = commands.size() == 1 && (commands[0].rfind("scripts/run", 0) == 0 ||
                                                    commands[0].find(" watch ") != std::string::npos);
        m_terminals.push_back(std::make_unique<Terminal>(m_top.top(), output, lasts ? commands[0] : ""));
        return *m_terminals.back();
    }
    std::string tails() const {
        std::string out;
        for (auto const& terminal : m_terminals) out += "--- terminal:\n" + terminal->output() + "\n";
        for (char const* phone : {"a", "b"})
            for (char const* service : {"testserver", "pavcore", "pav"}) {
                std::string const text = log(phone, service);
                out += std::string("--- ") + phone + " " + service + ":\n" +
                       text.substr(text.size() > 3000 ? text.size() - 3000 : 0) + "\n";
            }
        return out;
    }

    // One walkthrough, run as written and checked.
    struct Flow {
        Section section;
        char const* serverRun;  // the first terminal's command
        char const* writer;     // the phone that writes the text, to the other
        char const* text;
    };
    void walk(Flow const& flow);
    // Both phones' programs ended cleanly and logged no error.
    void checkLogs() const;

    pav::testing::CheckoutCopy m_top;
    orv::io::AsyncLoop m_loop;
    std::vector<std::unique_ptr<Terminal>> m_terminals;
};

// The last line of the text that is not empty.
std::string lastLine(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

}  // namespace

TEST(WalkthroughPatternTest, DotsStandForAnyText) {
    struct Case {
        char const* line;
        char const* pattern;
        bool matches;
    } const cases[] = {
        {"abc", "abc", true},         {"abc", "ab", false},      {"xabc", "abc", false},
        {"a{x}b{y}c", "a...c", true}, {"a{x}b", "a...c", false}, {"abcabc", "a...c...c", true},
        {"ab", "a...b...", true},     {"", "...", true},         {"abcbc", "a...bc", true},
        {"abc", "abc...bc", false},
    };
    for (auto const& c : cases) EXPECT_EQ(c.matches, matches(c.line, c.pattern)) << c.line << " ~ " << c.pattern;
}

void TwoPhonesWalkthroughTest::walk(Flow const& flow) {
    Walkthrough const walkthrough = readWalkthrough(flow.section);
    // The terminals as the document has them: the server with phone a, phone b, their watches, and
    // the shell that writes the UI's requests and drives pav.
    ASSERT_LE(5u, walkthrough.terminals.size())
        << flow.section.document << "'s \"" << flow.section.heading << "\" changed its terminals";
    auto t = walkthrough.terminals;
    ASSERT_EQ(std::vector<std::string>{flow.serverRun}, t[0]);
    ASSERT_EQ(std::vector<std::string>{"scripts/run --phone b"}, t[1]);
    for (std::size_t watch : {2, 3}) {
        ASSERT_EQ(1u, t[watch].size());
        EXPECT_EQ(0u, t[watch][0].find(std::string("ZEL_RUNTIME_DIR=.sandbox/") + (watch == 2 ? "a" : "b") + "/run "));
        EXPECT_NE(std::string::npos, t[watch][0].find(" watch /pps/services/pavcore/pav"));
    }
    for (std::size_t block = 5; block < t.size(); ++block) t[4].insert(t[4].end(), t[block].begin(), t[block].end());
    t.resize(5);
    ASSERT_FALSE(walkthrough.shown.empty());
    bool const fromA = std::string(flow.writer) == "a";

    std::string pinA, pinB;
    pav::testing::Script script;
    for (std::size_t run = 0; run < 2; ++run)
        script.step(
            t[run][0], [this, run, &t] { open(run, t[run]); },
            [this, run] {
                return m_terminals[run]->output().find("run: Ctrl-C stops") != std::string::npos ||
                       m_terminals[run]->ended();
            });
    // A watch is there once its phone's core counts one more client.
    for (std::size_t watch = 2; watch < 4; ++watch) {
        std::string const phone = watch == 2 ? "a" : "b";
        auto const before = std::make_shared<std::size_t>(0);
        script.step(
            t[watch][0],
            [this, watch, phone, before, &t] {
                ASSERT_FALSE(m_terminals[watch - 2]->ended()) << tails();
                *before = occurrences(log(phone, "pavcore"), "Client connected:");
                open(watch, t[watch]);
            },
            [this, phone, before] { return occurrences(log(phone, "pavcore"), "Client connected:") > *before; });
    }
    script.step("the shell", [this, &t] { open(4, t[4]); });
    bool contactsChecked = false;
    for (std::string const& command : t[4]) {
        // Before a phone looks for the other among its contacts, both are set up and contacts; the
        // server's lists name the other by its PIN, as a user that becomes a contact.
        bool const serverContacts = std::string(flow.serverRun).find("--no-contacts") == std::string::npos;
        if (!contactsChecked && command.find("tab Contacts") != std::string::npos) {
            contactsChecked = true;
            script.waitFor("both phones set up, each the other's contact", [this, serverContacts, &pinA, &pinB] {
                pinA = pinIn(m_terminals[0]->output());
                pinB = pinIn(m_terminals[1]->output());
                for (auto const& [watch, other] : {std::pair{2, pinB}, std::pair{3, pinA}}) {
                    std::string const seen = m_terminals[std::size_t(watch)]->output();
                    if (seen.find("\"state\":\"Success\"") == std::string::npos) return false;
                    std::string const contact = "{\"listAdd\":{\"type\":\"contact\",\"elements\":[{\"uri\":\"";
                    if (!serverContacts) {
                        if (seen.find(contact + "pavpim://user/id/") == std::string::npos) return false;
                        continue;
                    }
                    std::string const user = userUriOf(seen, other);
                    if (user.empty() || seen.find(contact + user + "\"}]}}") == std::string::npos) return false;
                }
                return true;
            });
        }
        script.step(
            command, [this, command] { m_terminals[4]->type(command); }, [this] { return m_terminals[4]->idle(); });
    }
    std::size_t const writer = fromA ? 2 : 3, reader = fromA ? 3 : 2;
    std::string const text = flow.text;
    script.waitFor("the text on the other phone, Delivered on the writer's", [this, writer, reader, text] {
        std::string const sent = m_terminals[writer]->output();
        return m_terminals[reader]->output().find("\"incoming\":true,\"type\":\"Text\",\"message\":\"" + text + "\"") !=
                   std::string::npos &&
               sent.find("{\"listChange\":{\"type\":\"message\"") != std::string::npos &&
               sent.find("\"status\":\"Delivered\"}]}}") != std::string::npos;
    });
    ASSERT_EQ("", script.run(m_loop, 600000)) << tails();
    EXPECT_TRUE(contactsChecked) << "no command looks for the other phone on the Contacts tab";
    EXPECT_TRUE(m_terminals[4]->allSucceeded()) << m_terminals[4]->output();

    // What the document shows is what the watches showed.
    std::string const watched = m_terminals[2]->output() + m_terminals[3]->output();
    for (std::string const& line : walkthrough.shown) EXPECT_TRUE(shows(watched, line)) << line << "\n" << watched;

    // Ctrl-C in each terminal, the watches first; Ctrl-D ends the shell.
    for (std::size_t watch : {3, 2}) {
        m_terminals[watch]->interrupt();
        m_terminals[watch]->wait();
    }
    for (std::size_t run : {1, 0}) {
        m_terminals[run]->interrupt();
        EXPECT_EQ(0, m_terminals[run]->wait()) << m_terminals[run]->output();
        EXPECT_NE(std::string::npos, m_terminals[run]->output().find("run: stopped")) << m_terminals[run]->output();
    }
    m_terminals[4]->closeInput();
    EXPECT_EQ(0, m_terminals[4]->wait()) << m_terminals[4]->output();

    // Each run named its phone's PIN first; the server registered both and relayed the text
    // without showing it.
    EXPECT_EQ(0u, m_terminals[0]->output().find("run: phone a has PIN " + pinA + "; sandbox "));
    EXPECT_EQ(0u, m_terminals[1]->output().find("run: phone b has PIN " + pinB + "; sandbox "));
    EXPECT_NE(pinA, pinB);
    std::string const server = log("a", "testserver");
    for (std::string const& pin : {pinA, pinB})
        EXPECT_NE(std::string::npos, server.find("registered " + pin + " as ")) << server;
    std::string const relay = fromA ? pinA + " -> " + pinB : pinB + " -> " + pinA;
    EXPECT_NE(std::string::npos, server.find("relay " + relay + ": ORV_IM type 1, ")) << server;
    EXPECT_EQ(std::string::npos, server.find(text)) << server;
    checkLogs();
}

void TwoPhonesWalkthroughTest::checkLogs() const {
    // Each service of both phones ended its log with its complete shutdown.
    struct Ending {
        char const* service;
        char const* line;
    } const endings[] = {{"zeld", "zeld: stopped"},
                         {"pavcore", "Shutdown complete; exiting pid="},
                         {"wmgroups", "Shutdown complete; exiting pid="}};
    EXPECT_EQ("stopped", lastLine(log("a", "testserver")));
    for (char const* phone : {"a", "b"}) {
        std::string const core = log(phone, "pavcore");
        EXPECT_NE(std::string::npos, core.find("with status=0")) << phone;
        EXPECT_EQ(std::string::npos, core.find("All channel server requests will fail")) << phone;
        // The identity account came first: the contact keys were exchanged.
        for (char const* keyError : {"Failed to encrypt the encryption key", "Unable to process ContactKeyExchange"})
            EXPECT_EQ(std::string::npos, core.find(keyError)) << phone;
        for (Ending const& ending : endings)
            EXPECT_NE(std::string::npos, lastLine(log(phone, ending.service)).find(ending.line))
                << phone << " " << ending.service << ": " << lastLine(log(phone, ending.service));
        // A clean run: no sanitizer report, and no program logged an error.
        for (char const* service : {"zeld", "pavcore", "wmgroups", "testserver", "pav", "webservices"}) {
            std::string const text = log(phone, service);
            EXPECT_EQ(std::string::npos, text.find("ERROR: AddressSanitizer")) << phone << " " << service;
            EXPECT_EQ(std::string::npos, text.find("runtime error:")) << phone << " " << service;
            EXPECT_EQ("", pav::testing::errorLogLines(text)) << phone << " " << service;
        }
    }
}

TEST_F(TwoPhonesWalkthroughTest, TheTwoPhonesWalkthroughRunsAsWritten) {
    walk({st_twoPhones, "scripts/run --server --phone a", "a", "Hello from a"});
}

TEST_F(TwoPhonesWalkthroughTest, TheWalkthroughWithoutContactListsRunsAsWritten) {
    walk({st_withoutContacts, "scripts/run --server --no-contacts --phone a", "b", "Hello from b"});
}

namespace {

// A VNC client's first steps (RFB 3.8): the security types the server offers, and its answer to
// VNC authentication with the password (DES of its challenge, keyed with the password's bytes, each
// bit-reversed). "" when the password was taken, else what went wrong.
struct VncLogin {
    std::vector<int> offered;
    std::string refusal;
};

std::string vncResponse(std::string const& challenge, std::string const& password) {
    unsigned char key[24] = {};
    for (std::size_t i = 0; i < 8 && i < password.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(password[i]), reversed = 0;
        for (int bit = 0; bit < 8; ++bit) reversed |= ((byte >> bit) & 1) << (7 - bit);
        key[i] = key[i + 8] = key[i + 16] = reversed;
    }
    // Triple DES with three equal keys is single DES.
    std::string out(16, '\0');
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int length = 0;
    EVP_EncryptInit_ex(context, EVP_des_ede3_ecb(), nullptr, key, nullptr);
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_EncryptUpdate(context, reinterpret_cast<unsigned char*>(out.data()), &length,
                      reinterpret_cast<unsigned char const*>(challenge.data()), 16);
    EVP_CIPHER_CTX_free(context);
    return out;
}

VncLogin vncLogin(int port, std::string const& password) {
    VncLogin login;
    int const fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval const limit{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    auto const receive = [fd](std::size_t count) {
        std::string bytes(count, '\0');
        std::size_t got = 0;
        while (got < count) {
            ssize_t const n = ::recv(fd, bytes.data() + got, count - got, 0);
            if (n <= 0) return std::string();
            got += std::size_t(n);
        }
        return bytes;
    };
    auto const send = [fd](std::string const& bytes) { return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); };
    if (::connect(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0) {
        ::close(fd);
        return {{}, "no connection"};
    }
    std::string const version = receive(12);
    send("RFB 003.008\n");
    std::string const count = receive(1);
    std::string const types =
        count.empty() ? std::string() : receive(std::size_t(static_cast<unsigned char>(count[0])));
    for (char type : types) login.offered.push_back(static_cast<unsigned char>(type));
    login.refusal = "no VNC authentication offered";
    if (version.rfind("RFB 003.", 0) == 0 && types.find('\x02') != std::string::npos) {
        send(std::string(1, '\x02'));
        std::string const challenge = receive(16);
        send(vncResponse(challenge, password));
        std::string const result = receive(4);
        login.refusal = result == std::string(4, '\0') ? "" : "password refused";
    }
    ::close(fd);
    return login;
}

}  // namespace

// The README's quick start as a newcomer follows it: scripts/run alone starts the server and both
// phones with their windows (here on X servers of their own, shown by VNC), then the printed line
// sends a text from a, which b's pav shows and a's core reports Delivered. Each window is its owner's
// alone: its own display, which takes only clients with the run's cookie, and a VNC server that asks
// for the run's password.
TEST_F(TwoPhonesWalkthroughTest, TheQuickStartRunsAsWritten) {
    Walkthrough const quick = readWalkthrough(st_quickStart);
    // scripts/test, which it names too, is what CI runs.
    ASSERT_EQ(2u, quick.terminals.size()) << "the README's quick start changed its commands";
    ASSERT_EQ(std::vector<std::string>{"scripts/run"}, quick.terminals[0]);
    ASSERT_EQ(1u, quick.terminals[1].size());
    std::string const send = quick.terminals[1][0];
    std::string const start = "scripts/text a b '";
    ASSERT_EQ(0u, send.rfind(start, 0)) << send;
    ASSERT_EQ('\'', send.back()) << send;
    std::string const text = send.substr(start.size(), send.size() - start.size() - 1);

    pav::testing::Script script;
    script.step(
        "scripts/run", [this, &quick] { open(0, quick.terminals[0]); },
        [this] {
            return m_terminals[0]->output().find("run: Ctrl-C stops") != std::string::npos || m_terminals[0]->ended();
        });
    script.step("the shell", [this] { open(1, {}); });
    script.step(
        send, [this, send] { m_terminals[1]->type(send); }, [this] { return m_terminals[1]->idle(); });
    std::string const shownOnB =
        "ZEL_RUNTIME_DIR=.sandbox/b/run ZELPPS=build/run/platform/pps/zelpps "
        "scripts/uidrive --until 'row=" +
        text + "' tab Chats";
    script.step(
        "the text in b's chats", [this, shownOnB] { m_terminals[1]->type(shownOnB); },
        [this] { return m_terminals[1]->idle(); });
    ASSERT_EQ("", script.run(m_loop, 900000)) << tails();
    std::string const said = m_terminals[0]->output();
    ASSERT_FALSE(m_terminals[0]->ended()) << said;
    EXPECT_TRUE(m_terminals[1]->allSucceeded()) << m_terminals[1]->output();
    EXPECT_NE(std::string::npos, m_terminals[1]->output().find("text: Delivered to b")) << m_terminals[1]->output();
    EXPECT_NE(std::string::npos, said.find("run: ready: phones a and b, each the other's contact")) << said;

    // Per phone, how to look at it and the line that sends a text (the README's, for a).
    std::string displays[2];
    for (int index = 0; index < 2; ++index) {
        std::string const phone = index == 0 ? "a" : "b", other = index == 0 ? "b" : "a";
        std::string const look = "run: phone " + phone + " (PIN ";
        std::size_t const at = said.find(look, said.find("run: ready: "));
        ASSERT_NE(std::string::npos, at) << said;
        std::string const line = said.substr(at, said.find('\n', at) - at);
        std::size_t const vnc = line.find("VNC on 127.0.0.1:"), password = line.find(", password ");
        ASSERT_NE(std::string::npos, vnc) << line;
        ASSERT_NE(std::string::npos, password) << line;
        int const port = std::atoi(line.c_str() + vnc + 17);
        std::string const secret = line.substr(password + 11, line.find(';', password) - password - 11);
        EXPECT_NE(std::string::npos, line.find("view with: xtightvncviewer 127.0.0.1::" + std::to_string(port)))
            << line;
        std::string const sending = "scripts/text " + phone + " " + other + " 'Hello from " + phone + "'";
        EXPECT_TRUE(shows(said, "run:   to send phone " + other + " a text: ..." + sending)) << said;
        if (phone == "a") {
            EXPECT_EQ(send, sending);
        }

        VncLogin const right = vncLogin(port, secret), wrong = vncLogin(port, secret == "x" ? "y" : "x");
        EXPECT_EQ(std::vector<int>{2}, right.offered) << "a VNC server that needs no password is anyone's";
        EXPECT_EQ("", right.refusal) << phone;
        EXPECT_EQ("password refused", wrong.refusal) << phone;

        // The window's X server: its display, its cookie.
        std::istringstream xserver(log(phone, "xserver"));
        for (std::string number; std::getline(xserver, number);)
            if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
                displays[index] = ":" + number;
                break;
            }
        ASSERT_NE("", displays[index]) << log(phone, "xserver");
        std::string const cookie = m_top.file(".sandbox/" + phone + "/run/xauthority");
        for (bool withCookie : {false, true}) {
            std::string const client = "DISPLAY=" + displays[index] +
                                       " XAUTHORITY=" + (withCookie ? cookie : std::string("/dev/null")) +
                                       " xdotool getmouselocation >/dev/null 2>&1";
            EXPECT_EQ(withCookie, std::system(client.c_str()) == 0) << client;
        }
    }
    EXPECT_NE(displays[0], displays[1]);

    // Ctrl-C stops all; Ctrl-D ends the shell.
    m_terminals[0]->interrupt();
    EXPECT_EQ(0, m_terminals[0]->wait()) << m_terminals[0]->output();
    EXPECT_EQ("run: stopped", lastLine(m_terminals[0]->output()));
    for (char const* phone : {"a", "b"}) EXPECT_EQ("run: stopped", lastLine(log(phone, "run"))) << phone;
    m_terminals[1]->closeInput();
    EXPECT_EQ(0, m_terminals[1]->wait());
    checkLogs();
}
