#include "runtime/pps/Connection.h"

#include "runtime/db/Batch.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimerTask.h"
#include "runtime/io/readableBesides.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/exceptions.h"

#include <poll.h>
#include <algorithm>
#include <boost/weak_ptr.hpp>
#include <cerrno>
#include <ostream>

#define CONNECTION_LOG(severity) ORV_LOG(severity) << *this << ": "

namespace orv::pps {

Connection::Connection(io::AsyncLoop& loop, Path const& path, File::Mode::type mode, os::Permissions const& permissions,
                       ConnectionOptions const& options)
    : m_self(this),
      m_path(path),
      m_mode(mode),
      m_permissions(permissions),
      m_options(options),
      m_loop(loop),
      m_retryDelay(boost::posix_time::seconds(60)),
      m_frameLogLevel(7),
      m_wantConnected(false) {}

Connection::~Connection() {
    if (m_file) m_loop.unmonitor(m_file->fd());
    if (m_retryTimer) m_retryTimer->m_cancelled = true;
    m_file.reset();
    m_self.end();
}

void Connection::prv_post(char const* name, void (Connection::*work)()) {
    m_loop.scheduleOnce(m_self.ifAlive(work), name, boost::posix_time::milliseconds(0));
}

bool Connection::connect() {
    m_wantConnected = true;
    // The end of the connection closed before must reach the subclass before this one begins.
    prv_notifyDisconnected();
    if (m_file) {
        CONNECTION_LOG(6) << "Won't connect again when already connected";
        return true;
    }
    try {
        m_file = std::make_unique<File>(m_path, m_mode, m_permissions, m_options);
    } catch (open_error const& e) {
        // Once per kind of failure; the same again is a retry.
        CONNECTION_LOG(e.code() == m_lastOpenError ? 7 : 2)
            << "Failed to establish connection; will retry: " << e.what();
        m_lastOpenError = e.code();
        // zeld refuses nothing with it: the daemon is not there. An object that was open when the
        // daemon went is made again by its owner, however late: the watch goes on while it is absent.
        if (e.code() == ECONNREFUSED) {
            m_watchesLeft = st_watchesAfterReturn;
            m_lostWithDaemon = m_fileCount > 0;
        } else if (m_watchesLeft > 0 && !(m_lostWithDaemon && e.code() == ENOENT)) {
            --m_watchesLeft;
        }
        boost::posix_time::time_duration const delay =
            m_watchesLeft > 0
                ? std::min(m_retryDelay,
                           boost::posix_time::time_duration(boost::posix_time::milliseconds(st_daemonWatchMs)))
                : m_retryDelay;
        if (m_retryTimer && m_retryTimer->m_interval != delay) {
            m_retryTimer->m_cancelled = true;
            m_retryTimer.reset();
        }
        if (!m_retryTimer) {
            m_retryTimer = boost::shared_ptr<io::TimerTask>(
                new io::TimerTask(m_self.ifAlive(&Connection::prv_attemptConnect), "connect_retry", delay, true, false,
                                  io::TimePoint::now()));
            m_loop.schedule(m_retryTimer);
        }
        return true;
    }
    m_watchesLeft = 0;
    m_lostWithDaemon = false;
    m_lastOpenError = 0;
    m_file->setFrameLogLevel(m_frameLogLevel);
    m_file->setHandledLater(m_batch != nullptr);
    ++m_fileCount;
    if (m_retryTimer) {
        CONNECTION_LOG(6) << "Cancelling retry timer on successful open";
        m_retryTimer->m_cancelled = true;
        m_retryTimer.reset();
    }
    m_loop.monitor(m_file->fd(), io::Event::Read, m_self.ifAlive(&Connection::prv_handleEvents));
    m_connectedPending = true;
    prv_post("transport_connected", &Connection::prv_notifyConnected);
    CONNECTION_LOG(5) << "Connected";
    if (m_unwritten > 0) {
        CONNECTION_LOG(4) << "Connected again, after " << m_unwritten << " writes it could not make while away";
        m_unwritten = 0;
    }
    return true;
}

void Connection::prv_notifyConnected() {
    if (!m_connectedPending) return;
    m_connectedPending = false;
    onConnected();
}

void Connection::prv_notifyDisconnected() {
    if (!m_disconnectedPending) return;
    m_disconnectedPending = false;
    onDisconnected();
}

void Connection::prv_attemptConnect() {
    if (m_file || !m_wantConnected) return;
    CONNECTION_LOG(6) << "Attempting to connect";
    connect();
}

void Connection::prv_handleEvents(io::Event::type events) {
    CONNECTION_LOG(7) << "Handling event(s)=" << events;
    if (events & ~io::Event::Read) {
        CONNECTION_LOG(3) << "Closing since received failure event(s)=" << events;
        // The daemon's end went with the file open: a daemon back at once may lack the object until
        // its owner makes it again, however late; the watch's pace holds meanwhile.
        m_watchesLeft = st_watchesAfterReturn;
        m_lostWithDaemon = true;
        reconnect();
        return;
    }
    if (m_batch) {
        prv_readBatched();
        return;
    }
    std::uint32_t count = 0;
    // A handler may destroy the connection; nothing is touched after that.
    boost::weak_ptr<Connection> weak = m_self.weak();
    io::requireLoopThread("orv::pps::Connection read");
    while (m_file && count < m_options.readsPerSpin) {
        // The descriptor blocks: after the frame the loop reported, read only frames already waiting,
        // and only while no other descriptor of the loop waits for its turn.
        if (count > 0 && (!prv_frameWaiting() || io::readableBesides(m_loop, m_file->fd()))) return;
        std::unique_ptr<Object> object = m_file->read(io::readBuffer, io::readBufferSize);
        if (!object) return;
        if (object->m_state == Object::State::DeltaBufferPurged)
            onDeltaBufferPurged(*object);
        else
            onObject(*object);
        if (weak.expired()) return;
        // A file opened again meanwhile holds nothing yet.
        if (m_file) m_file->handled();
        ++count;
    }
    if (count == m_options.readsPerSpin) CONNECTION_LOG(7) << "Read limit of " << count << " frames per spin";
}

void Connection::setBatch(db::Batch* batch) {
    m_batch = batch;
    if (m_file) m_file->setHandledLater(m_batch != nullptr);
}

void Connection::prv_readBatched() {
    // A handler may destroy the connection; the turn still commits what joined.
    db::Batch::Turn const turn(m_batch, m_file ? m_file->fd() : -1);
    boost::weak_ptr<Connection> weak = m_self.weak();
    io::requireLoopThread("orv::pps::Connection read");
    for (std::uint32_t count = 0; m_file && turn.room(count, m_options.readsPerSpin); ++count) {
        // Only frames already waiting: a batch never waits to fill.
        if (count > 0 && !prv_frameWaiting()) return;
        std::size_t const held = m_file->held();
        std::unique_ptr<Object> object = m_file->read(io::readBuffer, io::readBufferSize);
        bool const kept = m_file->held() > held;
        if (object && object->m_state == Object::State::DeltaBufferPurged)
            onDeltaBufferPurged(*object);
        else if (object)
            onObject(*object);
        if (weak.expired()) return;
        if (kept) prv_handledAfterCommit();
        if (!object) return;
    }
}

void Connection::prv_handledAfterCommit() {
    boost::weak_ptr<Connection> const weak = m_self.weak();
    std::uint64_t const file = m_fileCount;
    auto const handled = [this, weak, file] {
        if (weak.expired() || !m_file || m_fileCount != file) return;
        m_file->handledOne();
    };
    // Work lost with a failed commit is handled too: the message was carried out as far as it goes.
    m_batch->afterCommit(handled, handled);
}

bool Connection::prv_frameWaiting() const {
    pollfd ready{m_file->fd(), POLLIN, 0};
    return ::poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN);
}

void Connection::prv_closeFile() {
    m_loop.unmonitor(m_file->fd());
    m_file.reset();
    CONNECTION_LOG(5) << "Closed";
}

bool Connection::write(Object const& object) {
    if (!m_file) {
        // Said once while away; the count when it is connected again.
        bool const first = m_unwritten++ == 0;
        CONNECTION_LOG(first ? 3 : 7) << "Can't write when not connected"
                                      << (first ? " (nor what comes until it is again)" : "");
        return false;
    }
    if (m_file->write(object)) return true;
    // A refused attribute is the caller's fault, not the connection's: nothing was written.
    if (errno == EINVAL) return false;
    CONNECTION_LOG(3) << "Encountered write failure; closing "
                      << "to re-attempt a connection";
    prv_closeFile();
    prv_post("reconnect_after_disconnect", &Connection::prv_reconnectAfterDisconnect);
    return false;
}

void Connection::prv_reconnectAfterDisconnect() {
    onDisconnected();
    if (m_wantConnected) {
        CONNECTION_LOG(6) << "Reconnecting after transport disconnected callback fired";
        connect();
    } else {
        CONNECTION_LOG(6) << "Reconnect cancelled by explicit close() call";
    }
}

void Connection::close() {
    m_wantConnected = false;
    m_lostWithDaemon = false;
    if (m_retryTimer) {
        m_retryTimer->m_cancelled = true;
        m_retryTimer.reset();
    }
    if (m_file) {
        prv_closeFile();
        m_disconnectedPending = true;
        prv_post("transport_disconnected", &Connection::prv_notifyDisconnected);
    } else {
        CONNECTION_LOG(6) << "Won't close again when already closed";
    }
}

void Connection::reconnect() {
    if (m_file) prv_closeFile();
    onDisconnected();
    connect();
}

void Connection::pro_take(std::string const& mark) {
    if (m_file) m_file->take(mark);
}

boost::optional<std::string> Connection::pro_earlierMark() const {
    return m_file ? m_file->earlierMark() : boost::none;
}

void Connection::setFrameLogLevel(int level) {
    m_frameLogLevel = level;
    if (m_file) m_file->setFrameLogLevel(level);
}

void Connection::onDeltaBufferPurged(Object const&) { CONNECTION_LOG(4) << "Delta buffer purged"; }

void Connection::pro_printDetails(std::ostream& out) const {
    out << static_cast<void const*>(this) << " ";
    if (m_file) {
        printQuotedPath(out, m_file->path());
        out << " fd=" << m_file->fd();
    } else {
        printQuotedPath(out, m_path.path());
    }
}

void Connection::print(std::ostream& out) const {
    out << "orv::pps::Connection[";
    pro_printDetails(out);
    out << "]";
}

std::ostream& operator<<(std::ostream& out, Connection const& connection) {
    connection.print(out);
    return out;
}

}  // namespace orv::pps
