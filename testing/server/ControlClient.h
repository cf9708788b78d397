// A client of the test server's control socket (Control.h), for a server on the caller's own loop
// as well as one in another process: it never waits. Commands go out in order (those the socket
// has no room for yet wait for the next look), and their answers are read in that order as they
// come.
#ifndef PAV_TESTING_SERVER_CONTROLCLIENT_H
#define PAV_TESTING_SERVER_CONTROLCLIENT_H

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace pav::testing::server {

class ControlClient {
public:
    // Connects to the socket; ok() is false when it can't.
    explicit ControlClient(std::string const& path);
    ~ControlClient();
    ControlClient(ControlClient const&) = delete;
    ControlClient& operator=(ControlClient const&) = delete;

    bool ok() const { return m_fd >= 0; }
    // The command (see controlCommand) goes after those sent before.
    void send(std::string const& command);
    // Sends what waits and reads the answers come so far, in the order of their commands: every
    // answer since the client was made. False once the server hung up or a write failed.
    bool poll();
    std::vector<std::string> const& answers() const { return m_answers; }
    // How many commands have no answer yet.
    std::size_t outstanding() const { return m_sent - m_answers.size(); }

private:
    int m_fd = -1;
    std::deque<std::string> m_waiting;
    std::size_t m_sent = 0;
    std::vector<std::string> m_answers;
};

}  // namespace pav::testing::server

#endif
