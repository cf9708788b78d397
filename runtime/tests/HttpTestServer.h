// Test fixtures' HTTP(S) server: http_test_server.py on 127.0.0.1, on a port chosen by the OS.
#ifndef ORV_RUNTIME_TESTS_HTTPTESTSERVER_H
#define ORV_RUNTIME_TESTS_HTTPTESTSERVER_H

#include "testing/TestCa.h"

#include <sys/types.h>
#include <string>

namespace pav::testing {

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

}  // namespace pav::testing

#endif
