#include "testing/server/Control.h"

#include "runtime/io/AsyncLoop.h"
#include "testing/server/OtherUsers.h"
#include "testing/server/StandInServer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace pav::testing::server {

namespace {

// Larger than any command: a text of a few thousand characters with its PINs.
constexpr std::size_t st_largestCommand = 1 << 16;

// The packet's lines; the last of at most `count` takes the rest.
std::vector<std::string> split(std::string const& packet, std::size_t count) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (words.size() + 1 < count) {
        std::size_t const end = packet.find('\n', at);
        if (end == std::string::npos) break;
        words.push_back(packet.substr(at, end - at));
        at = end + 1;
    }
    words.push_back(packet.substr(at));
    return words;
}

struct Verb {
    char const* name;
    // How many arguments it takes; 0: one or more PINs, a line each.
    std::size_t arguments;
    std::string (*run)(StandInServer& server, std::vector<std::string> const& arguments);
};

std::string known(bool ok, std::string const& pin) { return ok ? "ok" : "error no other user " + pin; }

Verb const st_verbs[] = {
    {"other", 2,
     [](StandInServer& server, std::vector<std::string> const& a) {
         std::int64_t const id = server.addOther(a[0], a[1]);
         return id != 0 ? "ok " + std::to_string(id) : "error the PIN " + a[0] + " is no new one";
     }},
    {"contacts", 0,
     [](StandInServer& server, std::vector<std::string> const& a) {
         std::vector<StandInServer::Listed> listed;
         for (std::size_t i = 1; i < a.size(); ++i) {
             if (!server.others().plays(a[i])) return "error no other user " + a[i];
             listed.push_back({a[i], server.others().nameOf(a[i])});
         }
         auto const version = orv::orv_im::ClientVersion::type(OtherUsers::clientVersion());
         return server.addContacts(a[0], listed, version) ? std::string("ok")
                                                          : "error no phone " + a[0] + " is attached";
     }},
    {"text", 3,
     [](StandInServer& server, std::vector<std::string> const& a) {
         return known(server.others().text(a[0], a[1], a[2]), a[0]);
     }},
    {"status", 3,
     [](StandInServer& server, std::vector<std::string> const& a) {
         return known(server.others().personalMessage(a[0], a[1], a[2]), a[0]);
     }},
    {"received", 1,
     [](StandInServer& server, std::vector<std::string> const& a) {
         if (!server.others().plays(a[0])) return known(false, a[0]);
         return "ok " + std::to_string(server.others().received(a[0]));
     }},
};

}  // namespace

std::string controlCommand(std::vector<std::string> const& words) {
    std::string packet;
    for (std::string const& word : words) {
        if (!packet.empty()) packet += '\n';
        packet += word;
    }
    return packet;
}

Control::Control(orv::io::AsyncLoop& loop, StandInServer& server, std::string path)
    : m_loop(loop), m_server(server), m_path(std::move(path)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + m_path);
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
    ::unlink(m_path.c_str());
    int const fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || ::listen(fd, 8) < 0) {
        std::string const error = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("listen on " + m_path + ": " + error);
    }
    m_listenFd = fd;
    m_loop.monitor(m_listenFd, orv::io::Event::Read, [this](orv::io::Event::type) { prv_accept(); });
}

Control::~Control() {
    while (!m_clients.empty()) prv_close(m_clients.begin()->first);
    m_loop.unmonitor(m_listenFd);
    ::close(m_listenFd);
    ::unlink(m_path.c_str());
}

void Control::rewatch() {
    m_loop.monitor(m_listenFd, orv::io::Event::Read, [this](orv::io::Event::type) { prv_accept(); });
    for (auto const& [fd, waiting] : m_clients) {
        int const each = fd;
        m_loop.monitor(each, waiting.empty() ? orv::io::Event::Read : orv::io::Event::Write,
                       [this, each](orv::io::Event::type) { prv_events(each); });
    }
}

std::string Control::answer(std::string const& command) {
    std::string const verb = command.substr(0, command.find('\n'));
    for (Verb const& known : st_verbs) {
        if (verb != known.name) continue;
        std::string const rest = command.size() > verb.size() ? command.substr(verb.size() + 1) : std::string();
        std::vector<std::string> const arguments =
            rest.empty() ? std::vector<std::string>() : split(rest, known.arguments ? known.arguments : SIZE_MAX);
        if (known.arguments ? arguments.size() != known.arguments : arguments.size() < 2)
            return "error " + verb + " takes " +
                   (known.arguments ? std::to_string(known.arguments) + " arguments" : "a PIN and one more");
        return known.run(m_server, arguments);
    }
    return "error unknown command " + verb;
}

void Control::prv_accept() {
    for (;;) {
        int const fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        m_clients[fd];
        m_loop.monitor(fd, orv::io::Event::Read, [this, fd](orv::io::Event::type) { prv_events(fd); });
    }
}

void Control::prv_events(int fd) {
    bool const held = !m_clients[fd].empty();
    if (!prv_serve(fd)) return;
    // Waiting answers hold back the next commands until the client has room for them.
    bool const holds = !m_clients[fd].empty();
    if (holds != held)
        m_loop.monitor(fd, holds ? orv::io::Event::Write : orv::io::Event::Read,
                       [this, fd](orv::io::Event::type) { prv_events(fd); });
}

bool Control::prv_serve(int fd) {
    std::deque<std::string>& waiting = m_clients[fd];
    std::string buffer(st_largestCommand, '\0');
    for (;;) {
        while (!waiting.empty()) {
            std::string const& next = waiting.front();
            if (::send(fd, next.data(), next.size(), MSG_NOSIGNAL) < 0) {
                if (errno == EAGAIN || errno == EINTR) return true;
                prv_close(fd);
                return false;
            }
            waiting.pop_front();
        }
        ssize_t const n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
        if (n <= 0) {
            prv_close(fd);
            return false;
        }
        waiting.push_back(answer(buffer.substr(0, std::size_t(n))));
    }
}

void Control::prv_close(int fd) {
    m_loop.unmonitor(fd);
    ::close(fd);
    m_clients.erase(fd);
}

}  // namespace pav::testing::server
