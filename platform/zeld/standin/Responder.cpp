#include "platform/zeld/standin/Responder.h"

#include "platform/zeld/Poller.h"
#include "platform/zeld/pps/Service.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace zel::zeld::standin {

Responder::Responder(Poller& poller, pps::Service& service, std::string const& path, Answer answer)
    : m_poller(poller), m_fd(service.adopt()), m_path(path), m_answer(std::move(answer)) {
    if (m_fd < 0) throw std::runtime_error("no connection for the stand-in of " + path + ": " + std::strerror(errno));
    std::string const request =
        "open\n" + path + "?server\n" + std::to_string(O_RDWR | O_CREAT) + "\n" + std::to_string(0666) + "\n";
    if (::send(m_fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
        ::close(m_fd);
        throw std::runtime_error("can't open " + path + " for its stand-in");
    }
    m_poller.add(m_fd, POLLIN, [this](short) { prv_packet(); });
}

Responder::~Responder() {
    m_poller.remove(m_fd);
    ::close(m_fd);
}

void Responder::prv_packet() {
    char buffer[65537];
    ssize_t n = ::recv(m_fd, buffer, sizeof buffer - 1, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) {
        m_poller.remove(m_fd);
        return;
    }
    std::string const frame(buffer, std::size_t(n));
    if (!m_opened) {
        // The open's answer: "0", or the errno value of a refusal (another server already).
        if (std::atoi(frame.c_str()) != 0) {
            std::cerr << "zeld: the stand-in of " << m_path << " can't serve it: " << frame << "\n";
            m_poller.remove(m_fd);
            return;
        }
        m_opened = true;
        return;
    }
    // "@name.client" then attribute lines; "+@" and "-@" lines announce clients.
    std::size_t const eol = frame.find('\n');
    std::string const objectLine = frame.substr(0, eol);
    if (objectLine.empty() || objectLine[0] != '@' || eol == std::string::npos) return;
    std::string msg, id, dat;
    for (std::size_t start = eol + 1; start < frame.size();) {
        std::size_t end = frame.find('\n', start);
        if (end == std::string::npos) end = frame.size();
        std::string const line = frame.substr(start, end - start);
        start = end + 1;
        std::size_t const first = line.find(':');
        std::size_t const second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        std::string const name = line.substr(0, first), value = line.substr(second + 1);
        if (name == "msg")
            msg = value;
        else if (name == "id")
            id = value;
        else if (name == "dat")
            dat = value;
    }
    std::string const lines = m_answer(msg, id, dat);
    if (lines.empty()) return;
    std::string const reply = objectLine + "\n" + lines;
    ::send(m_fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

Responder::Answer Responder::dialog() {
    // The user presses nothing (Cancel), unless ZEL_DIALOG_ANSWER names the button index.
    return [](std::string const& msg, std::string const& id, std::string const&) -> std::string {
        if (id.empty()) return "";
        if (msg != "show") return "res::" + msg + "\nid::" + id + "\n";
        char const* chosen = std::getenv("ZEL_DIALOG_ANSWER");
        int const index = chosen && *chosen ? std::atoi(chosen) : -1;
        return "res::show\nid::" + id + "\ndat:json:{\"resp_obj\":{\"selectedIndex\":" + std::to_string(index) +
               ",\"selectedIndices\":[]}}\n";
    };
}

Responder::Answer Responder::navigator() {
    // Every request with an id succeeds.
    return [](std::string const& msg, std::string const& id, std::string const&) -> std::string {
        return id.empty() ? "" : "res::" + msg + "\nid::" + id + "\n";
    };
}

Responder::Answer Responder::notify() {
    // Notifications are taken and never answered.
    return [](std::string const&, std::string const&, std::string const&) { return std::string(); };
}

}  // namespace zel::zeld::standin
