#include "platform/zeld/keystore/Service.h"

#include "platform/wmio/keystore.h"
#include "platform/zeld/Acceptor.h"
#include "platform/zeld/Poller.h"
#include "platform/zeld/listen.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace zel::zeld::keystore {

namespace {

// The key id inside key material: the text after the type byte, up to its zero.
std::string keyIdOf(std::string const& material) {
    if (material.size() < 2) return {};
    auto end = material.find('\0', 1);
    return end == std::string::npos ? std::string() : material.substr(1, end - 1);
}

}  // namespace

Service::Service(Poller& poller, std::string const& folder)
    : m_poller(poller), m_socketPath(folder + "/keystore.sock") {
    m_listenFd = listenSeqpacket(m_socketPath, 16);
    m_acceptor = std::make_unique<Acceptor>(m_listenFd, std::string());
    m_poller.add(m_listenFd, POLLIN, [this](short) { prv_accept(); });
}

Service::~Service() {
    while (!m_clients.empty()) prv_close(*m_clients.begin());
    m_poller.remove(m_listenFd);
    ::close(m_listenFd);
    ::unlink(m_socketPath.c_str());
}

int Service::handle(std::string const& request) {
    auto eol = request.find('\n');
    if (eol == std::string::npos) return zel::keystore::resultBadKey;
    std::string const verb = request.substr(0, eol);
    std::string const rest = request.substr(eol + 1);
    if (verb == "remove") {
        bool found = false;
        for (auto it = m_keys.begin(); it != m_keys.end();) {
            if (keyIdOf(it->second) == rest) {
                it = m_keys.erase(it);
                found = true;
            } else {
                ++it;
            }
        }
        return found ? zel::keystore::resultOk : zel::keystore::resultNotFound;
    }
    if (verb == "add") {
        auto nameEnd = rest.find('\n');
        if (nameEnd == std::string::npos || nameEnd == 0) return zel::keystore::resultBadKey;
        std::string material = rest.substr(nameEnd + 1);
        if (keyIdOf(material).empty()) return zel::keystore::resultBadKey;
        m_keys[rest.substr(0, nameEnd)] = std::move(material);
        return zel::keystore::resultOk;
    }
    return zel::keystore::resultBadKey;
}

void Service::prv_accept() {
    // Each connection carries one request; it is read when it comes, never waited for.
    for (int fd = m_acceptor->next(); fd >= 0; fd = m_acceptor->next()) {
        m_clients.insert(fd);
        m_poller.add(fd, POLLIN, [this, fd](short) { prv_request(fd); });
    }
}

void Service::prv_request(int fd) {
    char buffer[8192];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT | MSG_TRUNC);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n > 0) {
        int answer =
            std::size_t(n) > sizeof buffer ? zel::keystore::resultBadKey : handle(std::string(buffer, std::size_t(n)));
        ::send(fd, &answer, sizeof answer, MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    prv_close(fd);
}

void Service::prv_close(int fd) {
    m_poller.remove(fd);
    m_clients.erase(fd);
    ::close(fd);
}

}  // namespace zel::zeld::keystore
