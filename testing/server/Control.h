// The test server's control socket: what a test or a tool asks of the server while its phones run
// (testserver --control, testing/phone/History.h). One SOCK_SEQPACKET packet is one command, its
// lines the verb and the arguments, the last argument the rest of the packet (newlines and all);
// each command gets one packet back: "ok", "ok VALUE" or "error WHY".
//   other PIN NAME          a user the server plays (OtherUsers.h): "ok ID", its registration id
//   contacts PIN PIN...     the server's contact list of the phone of the first PIN gains those
//                           users, in one change, as the server tells a list's restore
//   text FROM TO TEXT       user FROM texts the phone TO
//   status FROM TO TEXT     user FROM's new personal message, told to the phone TO
//   received PIN            how many datagrams the phones sent user PIN so far: "ok COUNT"
// The socket is made in a folder that only the server's user may enter.
#ifndef PAV_TESTING_SERVER_CONTROL_H
#define PAV_TESTING_SERVER_CONTROL_H

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace orv::io {
class AsyncLoop;
}

namespace pav::testing::server {

class StandInServer;

class Control {
public:
    // Listens on the path; throws std::runtime_error when it can't. The server must outlive it.
    Control(orv::io::AsyncLoop& loop, StandInServer& server, std::string path);
    ~Control();
    // Watches its sockets again after a run of the loop ended (which drops every watch).
    void rewatch();
    Control(Control const&) = delete;
    Control& operator=(Control const&) = delete;

    std::string const& path() const { return m_path; }
    // What the command gets back.
    std::string answer(std::string const& command);

private:
    void prv_accept();
    void prv_events(int fd);
    // Answers the commands that wait, while the client takes the answers; false once it is gone.
    bool prv_serve(int fd);
    void prv_close(int fd);

    orv::io::AsyncLoop& m_loop;
    StandInServer& m_server;
    std::string m_path;
    int m_listenFd = -1;
    // By client: the answers it had no room for yet. Its next commands wait for them.
    std::map<int, std::deque<std::string>> m_clients;
};

// The command of that verb and arguments, as a packet says it.
std::string controlCommand(std::vector<std::string> const& words);

}  // namespace pav::testing::server

#endif
