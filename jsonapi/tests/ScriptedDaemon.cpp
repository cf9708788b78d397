#include "ScriptedDaemon.h"

#include "QtPump.h"
#include "pav/PPSManager.h"
#include "platform/pps/encoder.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace pav::test {

ScriptedDaemon::ScriptedDaemon() {
    const std::string socketPath = folder() + "/pps.sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    m_listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0 || ::pipe(m_wake) != 0)
        throw std::runtime_error("scripted daemon: can't listen on " + socketPath);
    ::setenv("ZEL_RUNTIME_DIR", folder().c_str(), 1);
    m_thread = std::thread([this] { prv_serve(); });
}

ScriptedDaemon::~ScriptedDaemon() {
    char stop = 's';
    if (::write(m_wake[1], &stop, 1) != 1) std::abort();
    m_thread.join();
    for (int fd : {m_listener, m_wake[0], m_wake[1]}) ::close(fd);
    for (int fd : m_connections) ::close(fd);
}

std::string ScriptedDaemon::folder() const { return m_dir.path().toStdString(); }

std::string ScriptedDaemon::lastPath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastPath;
}

void ScriptedDaemon::prv_serve() {
    for (;;) {
        pollfd watched[] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) continue;
        if (watched[1].revents) return;
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // "open", the path, the flags and the mode, one per line.
        char request[1024];
        const ssize_t n = ::recv(fd, request, sizeof request - 1, 0);
        const std::string text(request, std::size_t(n > 0 ? n : 0));
        const std::size_t from = text.find('\n') + 1;
        const int code = m_answer.load();
        const std::string answer = std::to_string(code);
        ++m_opens;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastPath = text.substr(from, text.find('\n', from) - from);
        ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        if (code == 0)
            m_connections.push_back(fd);
        else
            ::close(fd);
    }
}

int ScriptedDaemon::connection(std::size_t n) {
    int fd = -1;
    pumpUntil([&] {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_connections.size() >= n) fd = m_connections[n - 1];
        return fd >= 0;
    });
    return fd;
}

bool ScriptedDaemon::write(int connection, const std::string& frame) {
    return ::send(connection, frame.data(), frame.size(), MSG_NOSIGNAL) == ssize_t(frame.size());
}

std::string ScriptedDaemon::read(int connection) {
    std::string frame;
    pumpUntil([&] {
        char buffer[70000];
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) frame.assign(buffer, std::size_t(n));
        return n > 0;
    });
    return frame;
}

void ScriptedDaemon::close(int connection) { ::shutdown(connection, SHUT_RDWR); }

void ScriptedDaemon::deliver(int connection, PPSManager& pipe, const std::string& name, const std::string& pipeName,
                             const QString& json) {
    pps_encoder_t encoder;
    pps_encoder_initialize(&encoder, false);
    pps_encoder_start_object(&encoder, ("@" + name).c_str());
    pps_encoder_add_string(&encoder, "msg", pipeName.c_str());
    pps_encoder_add_json(&encoder, "dat", json.toUtf8().constData());
    const char* const buffer = pps_encoder_buffer(&encoder);
    const std::string frame = buffer ? std::string(buffer, std::size_t(pps_encoder_length(&encoder))) : std::string();
    pps_encoder_cleanup(&encoder);
    if (frame.empty()) throw std::runtime_error("scripted daemon: can't encode " + json.toStdString());
    if (!write(connection, frame)) throw std::runtime_error("scripted daemon: can't write " + frame);
    // The frame waits in the pipe's socket: read as its notifier would.
    pipe.fileHasChanged();
}

}  // namespace pav::test
