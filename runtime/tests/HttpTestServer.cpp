#include "runtime/tests/HttpTestServer.h"
#include "testing/TestPaths.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace pav::testing {

HttpTestServer::HttpTestServer() : m_pid(-1), m_port(0), m_tls(false) { prv_start("", ""); }

HttpTestServer::HttpTestServer(std::string const& certificate, std::string const& key)
    : m_pid(-1), m_port(0), m_tls(true) {
    prv_start(certificate, key);
}

void HttpTestServer::prv_start(std::string const& certificate, std::string const& key) {
    std::string script = sourceDir() + "/runtime/tests/http_test_server.py";
    // Debian's interpreter, not whatever shim comes first on the PATH.
    std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    std::vector<std::string> args{python, script};
    if (m_tls) args.insert(args.end(), {"--cert", certificate, "--key", key});
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_t parent = getpid();
    m_pid = fork();
    if (m_pid < 0) throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        // The server must not outlive a test that crashes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string line;
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0) break;
        char c;
        if (read(out[0], &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    close(out[0]);
    if (line.compare(0, 5, "PORT ") != 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        throw std::runtime_error("test server did not start: " + line);
    }
    m_port = std::atoi(line.c_str() + 5);
}

HttpTestServer::~HttpTestServer() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

std::string HttpTestServer::url(std::string const& path) const {
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
}

}  // namespace pav::testing
