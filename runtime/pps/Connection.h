// A PPS object kept open on the event loop: frames to a handler, re-opened whenever it fails. While
// the daemon cannot be reached (it ended, and is not back yet), the open is tried again every second
// instead of at the retry delay, and so for a few seconds more once the daemon is back: its object
// may take a moment more (its server opens it again too). An object that was open when the daemon
// went keeps that pace while the daemon back lacks it, as its owner may come back later.
#ifndef ORV_PPS_CONNECTION_H
#define ORV_PPS_CONNECTION_H

#include "runtime/algorithm/Liveness.h"
#include "runtime/io/Event.h"
#include "runtime/os/Permissions.h"
#include "runtime/pps/ConnectionOptions.h"
#include "runtime/pps/File.h"
#include "runtime/pps/Path.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace orv::db {
class Batch;
}
namespace orv::io {
class AsyncLoop;
class TimerTask;
}  // namespace orv::io

namespace orv::pps {

class Object;

class Connection {
public:
    Connection(io::AsyncLoop& loop, Path const& path, File::Mode::type mode, os::Permissions const& permissions,
               ConnectionOptions const& options);
    virtual ~Connection();
    Connection(Connection const&) = delete;
    Connection& operator=(Connection const&) = delete;

    // Wants the connection and opens it now, or arms the retry timer; always true.
    bool connect();
    // Stops wanting the connection and closes it.
    void close();
    // One frame; false when not connected or when the write failed (the file is then re-opened).
    bool write(Object const& object);
    // Closes the file if open, calls onDisconnected at once, then connect.
    void reconnect();
    void setFrameLogLevel(int level);
    // Time between open attempts (60 s); tests shorten it.
    void setRetryDelay(boost::posix_time::time_duration const& delay) { m_retryDelay = delay; }
    // Time between open attempts while the daemon is away (at most the retry delay), and how many
    // failed attempts more, the daemon back, keep that pace (an object lost with the daemon: every
    // attempt that finds it absent).
    static constexpr long st_daemonWatchMs = 1000;
    static constexpr int st_watchesAfterReturn = 10;
    // A server that keeps messages until handled reads the messages waiting in one turn of the batch
    // (up to readsPerSpin and the batch's time), and each counts as handled once the batch has
    // committed what it did. Set before the loop runs.
    void setBatch(db::Batch* batch);

    bool connected() const { return m_file != nullptr; }
    Path const& path() const { return m_path; }

    // "orv::pps::Connection[" + details + "]"; derived classes print their own name.
    virtual void print(std::ostream& out) const;

protected:
    virtual void onDeltaBufferPurged(Object const& object);
    virtual void onObject(Object const& object) = 0;
    virtual void onConnected() {}
    virtual void onDisconnected() {}

    // The object's address, then the open file's quoted path and descriptor, or the quoted path.
    void pro_printDetails(std::ostream& out) const;
    io::AsyncLoop& pro_loop() const { return m_loop; }
    // The message being handled, on a server that keeps messages until handled (File::take,
    // File::earlierMark).
    void pro_take(std::string const& mark);
    boost::optional<std::string> pro_earlierMark() const;

private:
    void prv_attemptConnect();
    void prv_handleEvents(io::Event::type events);
    void prv_readBatched();
    // The message read last counts as handled after the batch's commit (on this file only).
    void prv_handledAfterCommit();
    void prv_closeFile();
    bool prv_frameWaiting() const;
    void prv_post(char const* name, void (Connection::*work)());
    void prv_reconnectAfterDisconnect();
    // Each runs the hook once, unless a later connect or close already settled it.
    void prv_notifyConnected();
    void prv_notifyDisconnected();

    // Loop work holds a weak reference: it does nothing once the connection is gone.
    algorithm::Liveness<Connection> m_self;
    Path m_path;
    File::Mode::type m_mode;
    os::Permissions m_permissions;
    ConnectionOptions m_options;
    std::unique_ptr<File> m_file;
    // Counts the files opened, so that a notice meant for one never reaches the next.
    std::uint64_t m_fileCount = 0;
    db::Batch* m_batch = nullptr;
    io::AsyncLoop& m_loop;
    boost::posix_time::time_duration m_retryDelay;
    boost::shared_ptr<io::TimerTask> m_retryTimer;
    int m_frameLogLevel;
    bool m_wantConnected;
    // Attempts left at the daemon watch's pace since the daemon was found away.
    int m_watchesLeft = 0;
    // The object was open when the daemon went: while the daemon back lacks it, the watch's pace
    // holds.
    bool m_lostWithDaemon = false;
    // The error of the last failed open, so that a repeat is not logged as loudly.
    int m_lastOpenError = 0;
    // Writes refused while not connected, since it last was.
    std::size_t m_unwritten = 0;
    // A hook posted to the loop and not yet run.
    bool m_connectedPending = false;
    bool m_disconnectedPending = false;
};

std::ostream& operator<<(std::ostream& out, Connection const& connection);

}  // namespace orv::pps

#endif
