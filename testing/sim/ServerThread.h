// The stand-in server on a thread of its own, running the process's one event loop: it carries every
// datagram of the run, so it neither waits for the simulation's other work nor holds it up. The
// server is touched on its thread only: the driver hands it work through call().
#ifndef PAV_TESTING_SIM_SERVERTHREAD_H
#define PAV_TESTING_SIM_SERVERTHREAD_H

#include "testing/sim/ServerTrace.h"
#include "testing/sim/ThreadLoad.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace orv::io {
class AsyncLoop;
}
namespace pav::testing::phone {
class Server;
}

namespace pav::testing::sim {

class ServerThread {
public:
    // Starts the thread and makes the server there; when it returns, $ZEL_WMIO_PEER names the
    // server, so that zelds started afterwards attach to it. Throws what the server's making threw.
    ServerThread();
    ~ServerThread();
    ServerThread(ServerThread const&) = delete;
    ServerThread& operator=(ServerThread const&) = delete;

    // Runs the work on the server's thread and waits for it; rethrows what it threw.
    void call(std::function<void(phone::Server&)> work);
    // Stops the loop, destroys the server and joins the thread; what it measured stays readable.
    void stop();

    // Once stopped: the texts it saw pass, and the most bytes seen waiting unread on its connections
    // while the texts went.
    ServerTrace const& trace() const { return m_trace; }
    // On the server's thread (in call()) only, while it runs.
    ServerTrace& trace() { return m_trace; }
    std::size_t mostUnreadBytes() const { return m_mostUnread; }
    ThreadLoad& load() { return m_load; }

private:
    void prv_run();
    void prv_drain();

    std::thread m_thread;
    int m_wake = -1;
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_work;
    orv::io::AsyncLoop* m_loop = nullptr;
    phone::Server* m_server = nullptr;
    ServerTrace m_trace;
    ThreadLoad m_load;
    std::atomic<std::size_t> m_mostUnread{0};
    std::atomic<bool> m_running{false};
};

}  // namespace pav::testing::sim

#endif
