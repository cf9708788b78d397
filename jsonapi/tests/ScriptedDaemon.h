// Test helper: the PPS side of zeld played in the test process. It answers the pipe's opens on a
// socket in its own runtime folder (from a thread: the open waits for the answer) and hands each
// accepted connection to the test, which then writes any frame, reads what the pipe wrote, or
// ends the stream.
#ifndef PAV_JSONAPI_TESTS_SCRIPTEDDAEMON_H
#define PAV_JSONAPI_TESTS_SCRIPTEDDAEMON_H

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pav {
class PPSManager;
}

namespace pav::test {

class ScriptedDaemon {
public:
    // Points $ZEL_RUNTIME_DIR at its folder, so that a pipe made next talks to it.
    ScriptedDaemon();
    ~ScriptedDaemon();
    ScriptedDaemon(const ScriptedDaemon&) = delete;
    ScriptedDaemon& operator=(const ScriptedDaemon&) = delete;

    std::string folder() const;
    // The answer to the opens from now on: 0 accepts, else the errno value of a refusal.
    void answer(int code) { m_answer = code; }
    int opens() const { return m_opens; }
    // The path of the last open ("/pps/...?options").
    std::string lastPath() const;

    // The n-th accepted connection (from 1), once there is one (Qt events run meanwhile); -1 when
    // none comes in time.
    int connection(std::size_t n);
    bool write(int connection, const std::string& frame);
    // The next frame the pipe wrote on the connection, "" when none comes in time.
    std::string read(int connection);
    // Ends the stream of the connection.
    void close(int connection);
    // Writes a message of the service on the pipe's connection, encoded as the service encodes it
    // (the object "@name", the pipe's "msg", the JSON as "dat"), and has the pipe read it at once.
    void deliver(int connection, PPSManager& pipe, const std::string& name, const std::string& pipeName,
                 const QString& json);

private:
    void prv_serve();

    QTemporaryDir m_dir;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<int> m_answer{0};
    std::atomic<int> m_opens{0};
    mutable std::mutex m_mutex;
    std::vector<int> m_connections;
    std::string m_lastPath;
    std::thread m_thread;
};

}  // namespace pav::test

#endif
