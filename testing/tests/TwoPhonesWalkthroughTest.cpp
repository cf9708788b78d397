// The README's two-phone walkthroughs ("Two phones", and without the server's contact lists), run
// as written from a private copy of the checkout's top (its scripts, pav's assets, the web services'
// stand-in, the platform's files, and build/run naming this build), so the sandboxes and sockets are
// the test's own. The first four command blocks are terminals that last until Ctrl-C (SIGINT to
// their process group, as a terminal sends it): the two runs and their watches; the blocks after
// them are one shell that runs their commands in turn, pav driven through scripts/uidrive among
// them. The output the README shows must appear on the watches, and every service must end its log
// with its complete shutdown.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/TestPaths.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem/operations.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using pav::testing::readWhole;

// What the README's section holds: its command blocks in order, and the lines of output it shows.
struct Walkthrough {
    std::vector<std::vector<std::string>> terminals;
    std::vector<std::string> shown;
};

Walkthrough readWalkthrough(std::string const& readme, std::string const& heading) {
    Walkthrough walkthrough;
    std::size_t const start = readme.find("\n## " + heading + "\n");
    if (start == std::string::npos) return walkthrough;
    std::istringstream section(readme.substr(start + 1, readme.find("\n## ", start + 1) - start));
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

std::size_t occurrences(std::string const& text, std::string const& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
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

// One terminal: bash in its own process group in the walkthrough's folder, its output in a file.
// With a command it runs that command; without, it is a shell that reads commands one by one.
class Terminal {
public:
    Terminal(std::string const& folder, std::string const& outputPath, std::string const& command = "")
        : m_output(outputPath) {
        int input[2];
        if (::pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) {
            std::string const text = *variable;
            std::string const name = text.substr(0, text.find('='));
            // The walkthrough's own: nothing of the test's environment decides where things go.
            if (name == "PAV_RUN_SANDBOX" || name == "PAV_RUN_BUILD_DIR" || name.rfind("ZEL_", 0) == 0) continue;
            environment.push_back(text);
        }
        environment.push_back("PAV_RUN_BUILD_DIR=" + pav::testing::buildDir());
        std::vector<char*> envp;
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::setpgid(0, 0);
            int const out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || ::chdir(folder.c_str()) != 0) ::_exit(98);
            ::dup2(input[0], 0);
            ::dup2(out, 1);
            ::dup2(out, 2);
            if (command.empty())
                ::execle("/bin/bash", "bash", "-s", static_cast<char*>(nullptr), envp.data());
            else
                ::execle("/bin/bash", "bash", "-c", command.c_str(), static_cast<char*>(nullptr), envp.data());
            ::_exit(99);
        }
        ::setpgid(m_pid, m_pid);
        ::close(input[0]);
        m_input = input[1];
        if (!command.empty()) closeInput();
    }
    // A test that ends early leaves nothing behind: scripts/run's services are in sessions of their
    // own, so the run is stopped as Ctrl-C stops it, and killed only if it does not end.
    ~Terminal() {
        closeInput();
        if (m_pid <= 0) return;
        interrupt();
        auto const limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!ended() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (m_pid > 0) ::kill(-m_pid, SIGKILL);
        wait();
    }
    Terminal(Terminal const&) = delete;
    Terminal& operator=(Terminal const&) = delete;

    std::string output() const { return readWhole(m_output); }
    // The shell runs the command, then says its status.
    void type(std::string const& command) {
        std::string const text = command + "\necho \"@@ status $?\"\n";
        ASSERT_EQ(ssize_t(text.size()), ::write(m_input, text.data(), text.size()));
        ++m_typed;
    }
    // Every command typed has ended; false when one failed.
    bool idle() const { return occurrences(output(), "@@ status ") == m_typed; }
    bool allSucceeded() const { return occurrences(output(), "@@ status 0\n") == m_typed; }
    // The shell's end of input, as Ctrl-D.
    void closeInput() {
        if (m_input >= 0) ::close(m_input);
        m_input = -1;
    }
    bool ended() {
        if (m_pid > 0 && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_pid = -1;
        return m_pid <= 0;
    }
    void interrupt() const { ::kill(-m_pid, SIGINT); }
    // The exit status (a signal's death as 1000 + the signal).
    int wait() {
        if (m_pid > 0) {
            ::waitpid(m_pid, &m_status, 0);
            m_pid = -1;
        }
        return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : 1000 + WTERMSIG(m_status);
    }

private:
    std::string m_output;
    pid_t m_pid = -1;
    int m_input = -1;
    int m_status = 0;
    std::size_t m_typed = 0;
};

class TwoPhonesWalkthroughTest : public ::testing::Test {
protected:
    TwoPhonesWalkthroughTest() {
        boost::filesystem::create_directories(m_top.file("build"));
        boost::filesystem::create_symlink(pav::testing::sourceDir() + "/scripts", m_top.file("scripts"));
        boost::filesystem::create_directories(m_top.file("libpav"));
        boost::filesystem::create_symlink(pav::testing::sourceDir() + "/libpav/assets", m_top.file("libpav/assets"));
        for (std::string const folder : {"testing/webservices", "platform/sysroot"}) {
            boost::filesystem::create_directories(boost::filesystem::path(m_top.file(folder)).parent_path());
            boost::filesystem::create_symlink(pav::testing::sourceDir() + "/" + folder, m_top.file(folder));
        }
        boost::filesystem::create_symlink(pav::testing::buildDir(), m_top.file("build/run"));
    }

    std::string log(std::string const& phone, std::string const& service) const {
        return readWhole(m_top.file(".sandbox/" + phone + "/log/" + service + ".log"));
    }
    // Starts the terminal of the block: a command that lasts, or a shell.
    Terminal& open(std::size_t block, std::vector<std::string> const& commands) {
        std::string const output = m_top.file("terminal" + std::to_string(block + 1));
        bool const lasts = commands.size() == 1 && (commands[0].rfind("scripts/run", 0) == 0 ||
                                                    commands[0].find(" watch ") != std::string::npos);
        m_terminals.push_back(std::make_unique<Terminal>(m_top.str(), output, lasts ? commands[0] : ""));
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

    // One walkthrough of the README, run as written and checked.
    struct Flow {
        char const* heading;
        char const* serverRun;  // the first terminal's command
        char const* writer;     // the phone that writes the text, to the other
        char const* text;
    };
    void walk(Flow const& flow);

    pav::testing::TempDir m_top;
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
    Walkthrough const walkthrough = readWalkthrough(readWhole(pav::testing::sourceDir() + "/README.md"), flow.heading);
    // The terminals as the README has them: the server with phone a, phone b, their watches, and
    // the shell that writes the UI's requests and drives pav.
    ASSERT_LE(5u, walkthrough.terminals.size()) << "the README's \"" << flow.heading << "\" changed its terminals";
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
    orv::test::Script script;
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

    // What the README shows is what the watches showed.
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
    // Each service of both phones ended its log with its complete shutdown.
    struct Ending {
        char const* service;
        char const* line;
    } const endings[] = {{"zeld", "zeld: stopped"},
                         {"pavcore", "Shutdown complete; exiting pid="},
                         {"wmgroups", "Shutdown complete; exiting pid="}};
    EXPECT_EQ("stopped", lastLine(server));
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
        for (char const* service : {"zeld", "pavcore", "wmgroups", "testserver", "pav"}) {
            std::string const text = log(phone, service);
            EXPECT_EQ(std::string::npos, text.find("ERROR: AddressSanitizer")) << phone << " " << service;
            EXPECT_EQ(std::string::npos, text.find("runtime error:")) << phone << " " << service;
        }
    }
}

TEST_F(TwoPhonesWalkthroughTest, TheReadmeWalkthroughRunsAsWritten) {
    walk({"Two phones", "scripts/run --server --phone a", "a", "Hello from a"});
}

TEST_F(TwoPhonesWalkthroughTest, TheWalkthroughWithoutContactListsRunsAsWritten) {
    walk({"Two phones without contact lists", "scripts/run --server --no-contacts --phone a", "b", "Hello from b"});
}
