#include "platform/zeld/standin/ServerObject.h"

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

ServerObject::ServerObject(Poller& poller, pps::Service& service, std::string const& path, Handler handler, Gone gone)
    : m_poller(poller),
      m_fd(service.adopt()),
      m_path(path),
      m_name(path.substr(path.rfind('/') + 1)),
      m_handler(std::move(handler)),
      m_gone(std::move(gone)) {
    if (m_fd < 0) throw std::runtime_error("no connection for the server of " + path + ": " + std::strerror(errno));
    std::string const request =
        "open\n" + path + "?server\n" + std::to_string(O_RDWR | O_CREAT) + "\n" + std::to_string(0666) + "\n";
    if (::send(m_fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
        ::close(m_fd);
        throw std::runtime_error("can't open " + path + " as its server");
    }
    m_poller.add(m_fd, POLLIN, [this](short) { prv_packet(); });
}

ServerObject::~ServerObject() {
    m_poller.remove(m_fd);
    ::close(m_fd);
}

void ServerObject::send(std::string const& client, std::string const& lines) {
    std::string const frame = "@" + m_name + (client.empty() ? "" : "." + client) + "\n" + lines;
    ::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void ServerObject::prv_packet() {
    static char buffer[65537];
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
            std::cerr << "zeld: can't serve " << m_path << ": " << frame << "\n";
            m_poller.remove(m_fd);
            return;
        }
        m_opened = true;
        return;
    }
    std::string const own = "@" + m_name + ".";
    // "-@name.ID...": a client went away.
    if (frame.compare(0, own.size() + 1, "-" + own) == 0) {
        std::string const rest = frame.substr(own.size() + 1);
        if (m_gone) m_gone(rest.substr(0, rest.find_first_of(".\n")));
        return;
    }
    std::size_t const eol = frame.find('\n');
    if (frame.compare(0, own.size(), own) != 0 || eol == std::string::npos) return;
    Message message;
    message.client = frame.substr(own.size(), eol - own.size());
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
            message.msg = value;
        else if (name == "id")
            message.id = value;
        else if (name == "dat")
            message.dat = value;
    }
    m_handler(message);
}

}  // namespace zel::zeld::standin
