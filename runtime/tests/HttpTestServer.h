// Test fixtures' HTTP(S) server: http_test_server.py on 127.0.0.1, on a port chosen by the OS.
#ifndef ORV_RUNTIME_TESTS_HTTPTESTSERVER_H
#define ORV_RUNTIME_TESTS_HTTPTESTSERVER_H

#include "testing/TempDir.h"

#include <sys/types.h>
#include <string>

namespace orv::test {

class HttpTestServer {
public:
    // Plain HTTP, or HTTPS with the certificate chain and key files given.
    HttpTestServer();
    HttpTestServer(std::string const& certificate, std::string const& key);
    ~HttpTestServer();
    HttpTestServer(HttpTestServer const&) = delete;
    HttpTestServer& operator=(HttpTestServer const&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path, or https.
    std::string url(std::string const& path) const;

private:
    void prv_start(std::string const& certificate, std::string const& key);

    pid_t m_pid;
    int m_port;
    bool m_tls;
};

// Two test CAs made with the openssl command, and a server certificate for 127.0.0.1 signed by the first.
// caDir() and otherCaDir() are hashed CA directories for libcurl's CA path.
class TestCa {
public:
    TestCa();
    std::string caDir() const { return m_dir.file("ca"); }
    std::string otherCaDir() const { return m_dir.file("other"); }
    std::string certificate() const { return m_dir.file("server.pem"); }
    std::string key() const { return m_dir.file("server.key"); }

private:
    pav::testing::TempDir m_dir;
};

}  // namespace orv::test

#endif
