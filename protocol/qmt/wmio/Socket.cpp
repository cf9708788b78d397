#include "protocol/qmt/wmio/Socket.h"

#include "platform/wmio/wmio.h"
#include "protocol/qmt/DeliveryInfo.h"
#include "protocol/qmt/Endpoint.h"
#include "protocol/qmt/MessageIn.h"
#include "protocol/qmt/MessageOut.h"
#include "protocol/qmt/wmio/detail/AckThread.h"
#include "protocol/qmt/wmio/detail/Group.h"
#include "protocol/qmt/wmio/detail/QmtAddress.h"
#include "protocol/qmt/wmio/detail/sendErrors.h"
#include "protocol/qmt/wmio/exceptions.h"
#include "runtime/db/Batch.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/readableBesides.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/ScopedTimer.h"
#include "runtime/os/files.h"
#include "runtime/os/retry.h"
#include "runtime/string/hex.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>

#define SOCKET_LOG(severity) ORV_LOG(severity) << *this << ": "

namespace orv::qmt::wmio {

Socket::Socket(io::AsyncLoop& loop, std::string const& name, ReceiveFunction const& receiveFunction,
               Config const& config)
    : m_loop(loop),
      m_name(name),
      m_receiveFunction(receiveFunction),
      m_deliveryFunction(config.deliveryFunction),
      m_reopenFunction(config.reopenFunction),
      m_receiveBufferSize(config.receiveBufferSize),
      m_sendBufferSize(config.sendBufferSize),
      m_maxMessagesPerSpin(config.maxMessagesPerSpin),
      m_reopenDelay(config.reopenDelay),
      m_reportText(config.reportText),
      m_reusePort(config.reusePort),
      m_batch(config.batch),
      m_fd(-1),
      m_pipeFd(-1),
      m_record(),
      m_recordRead(0),
      m_textRead(0),
      m_unacked(false),
      m_unackedId(0),
      m_wantOpen(false),
      m_self(this) {
    SOCKET_LOG(6) << "Constructed";
}

Socket::~Socket() {
    m_wantOpen = false;
    prv_close();
    m_self.end();
    SOCKET_LOG(6) << "Destroyed";
}

bool Socket::open() {
    m_wantOpen = false;
    prv_close();
    m_wantOpen = true;
    if (prv_openSequence()) return true;
    prv_closeAndReopen(detail::transportGone(m_openError));
    return false;
}

bool Socket::prv_setBufferSize(char const* label, int option, std::uint32_t size) {
    if (size > std::uint32_t(std::numeric_limits<int>::max())) {
        SOCKET_LOG(2) << "Can't set " << label << " buffer size=" << size << ": too large";
        return false;
    }
    int const value = int(size);
    int result;
    {
        std::string const timerName = std::string("::setsockopt(") + label + " buffer size)";
        os::ScopedTimer timer(timerName.c_str());
        result = zel::wmio::setsockopt(m_fd, zel::wmio::levelSocket, option, &value, sizeof value);
    }
    if (result != 0) {
        m_openError = errno;
        SOCKET_LOG(2) << "Can't setsockopt() " << label << " buffer size=" << size << " for QMT socket fd=" << m_fd
                      << ": " << std::strerror(m_openError);
        return false;
    }
    SOCKET_LOG(6) << "Set " << label << " buffer size=" << size << " bytes for fd=" << m_fd;
    return true;
}

bool Socket::prv_openSequence() {
    m_openError = 0;
    int fd;
    {
        os::ScopedTimer timer("socket");
        fd = zel::wmio::socket(zel::wmio::familyQmt, zel::wmio::typeRdm, zel::wmio::protocolQmt);
    }
    if (fd < 0) {
        m_openError = errno;
        SOCKET_LOG(2) << "Can't create WMIO QMT socket(): " << std::strerror(m_openError);
        return false;
    }
    // The candidate is kept in m_fd so that a failed step closes it.
    m_fd = fd;
    ++m_opened;
    SOCKET_LOG(6) << "Opened (candidate) QMT RDM socket as fd=" << fd;
    os::setNonBlock(fd);
    SOCKET_LOG(6) << "Set fd=" << fd << " to be non-blocking";
    if (!prv_setBufferSize("receive", zel::wmio::optionReceiveBuffer, m_receiveBufferSize) ||
        !prv_setBufferSize("send", zel::wmio::optionSendBuffer, m_sendBufferSize))
        return false;
    int const reuse = m_reusePort ? 1 : 0;
    int result;
    {
        os::ScopedTimer timer("::setsockopt(reuse port)");
        result = zel::wmio::setsockopt(fd, zel::wmio::levelSocket, zel::wmio::optionReusePort, &reuse, sizeof reuse);
    }
    if (result != 0) {
        m_openError = errno;
        SOCKET_LOG(2) << "Can't setsockopt() SO_REUSEPORT=" << reuse << " for QMT socket fd=" << fd << ": "
                      << std::strerror(m_openError);
        return false;
    }
    SOCKET_LOG(6) << "Set SO_REUSEPORT=" << reuse << " for fd=" << fd;
    std::unique_ptr<detail::QmtAddress> address;
    try {
        address = std::make_unique<detail::QmtAddress>(m_name, Endpoint(), 0, Flags::Zero);
    } catch (detail::invalid_address const& e) {
        SOCKET_LOG(2) << "Can't create WMIO QMT bind address: " << e.what();
        return false;
    }
    if (zel::wmio::bind(fd, address->data(), address->length()) != 0) {
        m_openError = errno;
        SOCKET_LOG(2) << "Can't bind() WMIO QMT socket to contentType=\"" << m_name
                      << "\": " << std::strerror(m_openError);
        return false;
    }
    if (m_deliveryFunction && !prv_startAckThread()) return false;
    m_keyId.reset();
    m_loop.monitor(fd, io::Event::Read, [this](io::Event::type events) { prv_socketEvents(events); });
    return true;
}

bool Socket::prv_startAckThread() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        SOCKET_LOG(2) << "Can't create pipe() to WMIO QMT ack thread: " << std::strerror(errno);
        return false;
    }
    SOCKET_LOG(6) << "Created WMIO QMT ack thread pipe fds=[" << fds[0] << ", " << fds[1] << "]";
    m_pipeFd = fds[0];
    m_recordRead = 0;
    m_text.clear();
    m_textRead = 0;
    if (!os::setNonBlock(fds[0])) {
        SOCKET_LOG(2) << "Can't make WMIO QMT ack thread pipe non-blocking";
        ::close(fds[1]);
        return false;
    }
    auto argument = std::make_unique<detail::AckThreadArgument>(
        detail::AckThreadArgument{m_fd, fds[1], m_reportText, m_name + "_qmt_ack"});
    pthread_attr_t attributes;
    ::pthread_attr_init(&attributes);
    int error = ::pthread_attr_setguardsize(&attributes, 0);
    if (error == 0) error = ::pthread_attr_setstacksize(&attributes, detail::ackThreadStackSize());
    if (error != 0) {
        SOCKET_LOG(2) << "Can't set WMIO QMT ack thread stack sizes: " << std::strerror(error);
        ::pthread_attr_destroy(&attributes);
        ::close(fds[1]);
        return false;
    }
    pthread_t thread;
    bool started = false;
    try {
        SOCKET_LOG(6) << "Blocking all signals";
        sigset_t all, saved;
        int result;
        {
            os::ScopedTimer timer("sigfillset");
            result = ::sigfillset(&all);
        }
        if (result != 0) {
            SOCKET_LOG(2) << "sigfillset() returned error: " << std::strerror(errno);
            throw std::runtime_error("Couldn't set signal mask");
        }
        {
            os::ScopedTimer timer("pthread_sigmask");
            result = ::pthread_sigmask(SIG_BLOCK, &all, &saved);
        }
        if (result != 0) {
            SOCKET_LOG(2) << "pthread_sigmask() returned error: " << std::strerror(result);
            throw std::runtime_error("Couldn't apply signal mask");
        }
        error = ::pthread_create(&thread, &attributes, detail::ackThreadMain, argument.get());
        SOCKET_LOG(6) << "Restoring all signals";
        result = ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
        if (result != 0) SOCKET_LOG(2) << "pthread_sigmask() returned error; ignored: " << std::strerror(result);
        if (error != 0) {
            SOCKET_LOG(2) << "Can't make WMIO QMT ack thread: " << std::strerror(error);
        } else {
            started = true;
        }
    } catch (std::runtime_error const& e) {
        SOCKET_LOG(2) << "Can't make WMIO QMT ack thread: " << e.what();
    }
    ::pthread_attr_destroy(&attributes);
    if (!started) {
        ::close(fds[1]);
        return false;
    }
    argument.release();  // the thread owns it, and the write end
    m_thread = thread;
    SOCKET_LOG(6) << "Started WMIO QMT ack thread=" << thread << " to write status to fd=" << fds[1];
    m_loop.monitor(m_pipeFd, io::Event::Read, [this](io::Event::type events) { prv_pipeEvents(events); });
    return true;
}

void Socket::prv_close() {
    if (m_fd >= 0) {
        m_loop.unmonitor(m_fd);
        int result = os::retryTimed("close", [&] { return zel::wmio::close(m_fd); });
        if (result != 0) SOCKET_LOG(3) << "Deferred error reported by close(): " << std::strerror(errno);
        m_fd = -1;
    }
    if (m_pipeFd >= 0) {
        int saved = errno;
        m_loop.unmonitor(m_pipeFd);
        SOCKET_LOG(6) << "Closing WMIO QMT ack thread pipe read fd=" << m_pipeFd;
        ::close(m_pipeFd);
        m_pipeFd = -1;
        errno = saved;
    }
    if (m_thread) {
        pthread_t const thread = *m_thread;
        SOCKET_LOG(6) << "Waiting for WMIO QMT ack thread=" << thread;
        int error = ::pthread_join(thread, nullptr);
        if (error == 0) {
            SOCKET_LOG(6) << "WMIO QMT ack thread=" << thread << " terminated";
            m_thread.reset();
        } else {
            SOCKET_LOG(2) << "Internal logic error: Can't join WMIO ACK thread=" << thread << ": "
                          << std::strerror(error) << "; may leak thisthread!";
        }
    }
    m_unacked = false;
}

void Socket::prv_closeAndReopen(bool gone) {
    prv_close();
    boost::posix_time::time_duration const delay =
        gone ? std::min(m_reopenDelay,
                        boost::posix_time::time_duration(boost::posix_time::milliseconds(st_transportWatchMs)))
             : m_reopenDelay;
    m_loop.scheduleOnce(m_self.ifAlive(&Socket::prv_reopen), m_name + " reopen", delay);
}

void Socket::prv_reopen() {
    if (!m_wantOpen) {
        SOCKET_LOG(7) << "On scheduled re-open, no longer want to be open; ignored";
        return;
    }
    if (m_fd >= 0) {
        SOCKET_LOG(7) << "On scheduled re-open, already open; ignored";
        return;
    }
    SOCKET_LOG(5) << "Attempting to re-open after failure";
    if (!prv_openSequence()) {
        prv_closeAndReopen(detail::transportGone(m_openError));
        return;
    }
    if (m_reopenFunction) m_reopenFunction();
}

void Socket::prv_pipeEvents(io::Event::type events) {
    if (m_pipeFd < 0) return;
    if (events & io::Event::Read) {
        db::Batch::Turn const batch(m_batch, m_pipeFd);
        for (std::uint32_t turn = 0; m_pipeFd >= 0 && batch.room(turn, m_maxMessagesPerSpin); ++turn) {
            bool complete = false;
            for (;;) {
                ssize_t n;
                bool readingText = m_recordRead == pipeRecordSize;
                if (!readingText) {
                    n = os::retryTimed("read", [&] {
                        return ::read(m_pipeFd, m_record + m_recordRead, pipeRecordSize - m_recordRead);
                    });
                } else {
                    std::uint32_t length;
                    std::memcpy(&length, m_record + 36, 4);
                    m_text.resize(length);
                    if (m_textRead == length) {
                        complete = true;
                        break;
                    }
                    n = os::retryTimed("read",
                                       [&] { return ::read(m_pipeFd, &m_text[m_textRead], length - m_textRead); });
                }
                if (n < 0) {
                    if (errno == EAGAIN) return;
                    SOCKET_LOG(2) << "Can't read from WMIO QMT ack thread pipe: " << std::strerror(errno);
                    prv_closeAndReopen(false);
                    return;
                }
                // The thread ends when its wait fails: the transport went away, as a rule.
                if (n == 0) {
                    SOCKET_LOG(3) << "WMIO QMT ack thread pipe closed its pipe; presuming it has encountered an error "
                                     "and terminated; closing to re-open";
                    prv_closeAndReopen(true);
                    return;
                }
                if (!readingText)
                    m_recordRead += std::size_t(n);
                else
                    m_textRead += std::size_t(n);
                // A read that leaves the record or its text incomplete uses up this turn.
                if (!readingText && m_recordRead < pipeRecordSize) break;
                if (readingText && m_textRead < m_text.size()) break;
            }
            if (!complete) continue;
            DeliveryInfo info;
            std::uint32_t status;
            std::int32_t error;
            std::memcpy(&info.messageId, m_record, 4);
            std::memcpy(&status, m_record + 4, 4);
            std::memcpy(&error, m_record + 8, 4);
            info.type = status == zel::wmio::statusDelivered ? DeliveryInfo::Delivered
                        : status == zel::wmio::statusAcked   ? DeliveryInfo::Acked
                                                             : DeliveryInfo::Error;
            DeliveryInfo::codeOf(error, info.code, info.rawCode);
            if (!m_text.empty()) info.details = DeliveryInfo::splitDetails(m_text);
            m_recordRead = 0;
            m_text.clear();
            m_textRead = 0;
            SOCKET_LOG(info.type == DeliveryInfo::Error ? 4 : 7) << "Received " << info;
            prv_report(info);
        }
    }
    if (m_pipeFd >= 0 && (events & (io::Event::Disconnected | io::Event::Error))) {
        SOCKET_LOG(2) << "Received events=" << events << " on pipe; closing to re-open momentarily";
        prv_closeAndReopen(true);
    }
}

void Socket::prv_report(DeliveryInfo const& info) {
    // An error may reset the link, which does not run inside a batch.
    if (m_batch) {
        if (info.type == DeliveryInfo::Error)
            m_batch->cut();
        else
            m_batch->join();
    }
    m_deliveryFunction(info);
}

void Socket::prv_socketEvents(io::Event::type events) {
    if (events & io::Event::Read) prv_receive();
    if (m_fd >= 0 && (events & (io::Event::Disconnected | io::Event::Error))) {
        SOCKET_LOG(2) << "Received events=" << events << "; closing to re-open momentarily";
        prv_closeAndReopen(true);
    }
}

void Socket::prv_receive() {
    io::requireLoopThread("orv::qmt::wmio::Socket receive");
    db::Batch::Turn const batch(m_batch, m_fd);
    std::uint32_t count = 0;
    while (m_fd >= 0 && batch.room(count, m_maxMessagesPerSpin)) {
        // Another datagram only while no other descriptor of the loop waits for its turn; a batch
        // takes what is waiting up to its bounds.
        if (count > 0 && !m_batch && io::readableBesides(m_loop, m_fd)) break;
        unsigned char source[256];
        std::uint32_t sourceLength = sizeof source;
        ssize_t n = os::retryTimed("::recvfrom", [&] {
            return zel::wmio::recvfrom(m_fd, io::readBuffer, io::readBufferSize, 0, source, &sourceLength);
        });
        if (n < 0) {
            int const error = errno;
            if (error == EAGAIN) break;
            SOCKET_LOG(2) << "Error reading datagram; closing to re-open momentarily: " << std::strerror(error);
            prv_closeAndReopen(detail::transportGone(error));
            return;
        }
        sourceLength = std::min<std::uint32_t>(sourceLength, sizeof source);
        MessageIn message;
        if (sourceLength >= 8) std::memcpy(&message.id, source + 4, 4);
        m_unacked = true;
        m_unackedId = message.id;
        message.data = io::readBuffer;
        message.size = std::uint32_t(n);
        if (char const* addr = sockaddr_qmt_addr(source, sourceLength)) message.from.addr = addr;
        if (char const* qual = sockaddr_qmt_qual(source, sourceLength)) message.from.qual = qual;
        SOCKET_LOG(7) << "Received " << message << ": " << string::hex::Bytes{message.data, message.size};
        ReceiveResult::type result;
        try {
            result = m_receiveFunction(message);
        } catch (detail::invalid_address const& e) {
            SOCKET_LOG(2) << "Couldn't dispatch received QMT datagram: " << e.what() << "; ignoring";
            result = ReceiveResult::NotDelivered;
        }
        if (m_unacked && m_fd >= 0) {
            if (m_batch)
                prv_acceptAfterCommit(m_unackedId, result);
            else if (!prv_accept(m_unackedId, result))
                return;
        }
        m_unacked = false;
        ++count;
    }
    if (count > 1) SOCKET_LOG(7) << "Processed " << count << " messages this spin";
}

bool Socket::prv_accept(std::uint32_t id, ReceiveResult::type result) {
    SOCKET_LOG(7) << "Accepting datagram id=" << id << " with " << result;
    int status = result == ReceiveResult::Delivered ? zel::wmio::acceptDelivered : zel::wmio::acceptNotDelivered;
    int rc;
    {
        os::ScopedTimer timer("accept_rdm");
        rc = accept_rdm(m_fd, id, status);
    }
    if (rc == 0) return true;
    int const error = errno;
    if (error == zel::wmio::errorNotOutstanding) {
        SOCKET_LOG(4) << "Can't accept_rdm() datagram id=" << id << " with " << result << ": " << std::strerror(error)
                      << "; ignoring ";
        return true;
    }
    SOCKET_LOG(2) << "Can't accept_rdm() datagram id=" << id << " with " << result << ": " << std::strerror(error);
    prv_closeAndReopen(detail::transportGone(error));
    return false;
}

void Socket::prv_acceptAfterCommit(std::uint32_t id, ReceiveResult::type result) {
    boost::weak_ptr<Socket> const weak = m_self.weak();
    std::uint64_t const opened = m_opened;
    // A datagram whose socket closed meanwhile is offered again by the transport.
    auto const accept = [this, weak, opened, id](ReceiveResult::type answer) {
        if (weak.expired() || m_fd < 0 || m_opened != opened) return;
        prv_accept(id, answer);
    };
    // Work lost with a failed commit is offered again.
    m_batch->afterCommit([accept, result] { accept(result); }, [accept] { accept(ReceiveResult::NotDelivered); });
}

bool Socket::ack(ReceiveResult::type result) {
    if (!m_unacked) {
        SOCKET_LOG(6) << "No unacked message outstanding; ignored explicit ack with " << result;
        return false;
    }
    if (!prv_accept(m_unackedId, result)) return false;
    m_unacked = false;
    return true;
}

SendResult::type Socket::prv_setKeyId(MessageOut const& message) {
    if (message.keyId == m_keyId) return SendResult::Ok;
    int result;
    {
        os::ScopedTimer timer("::setsockopt(QMT key ID)");
        result = message.keyId ? zel::wmio::setsockopt(m_fd, zel::wmio::levelQmt, zel::wmio::optionKeyId,
                                                       message.keyId->c_str(), std::uint32_t(message.keyId->size() + 1))
                               : zel::wmio::setsockopt(m_fd, zel::wmio::levelQmt, zel::wmio::optionKeyId, nullptr, 0);
    }
    if (result != 0) {
        int const error = errno;
        SOCKET_LOG(2) << "Can't setsockopt() QMT key id: " << std::strerror(error);
        bool const gone = detail::transportGone(error);
        prv_closeAndReopen(gone);
        // A transport that went away took nothing: the datagram goes once it is back.
        return gone ? SendResult::TemporaryFailure : SendResult::PermanentFailure;
    }
    SOCKET_LOG(7) << "Changed QMT key id";
    m_keyId = message.keyId;
    return SendResult::Ok;
}

SendResult::type Socket::send(MessageOut const& message) {
    if (m_batch && m_batch->holding()) return prv_sendAfterCommit(message);
    return prv_send(message);
}

SendResult::type Socket::prv_sendAfterCommit(MessageOut const& message) {
    if (m_fd < 0) {
        SOCKET_LOG(3) << "Not open; can't send " << message;
        return SendResult::TemporaryFailure;
    }
    // The datagram outlives the caller's payload.
    struct Held {
        MessageOut message;
        std::string payload;
    };
    auto const held = std::make_shared<Held>(Held{message, std::string(message.data, message.size)});
    held->message.data = held->payload.data();
    boost::weak_ptr<Socket> const weak = m_self.weak();
    m_batch->afterCommit(
        [this, weak, held] {
            if (weak.expired()) return;
            SendResult::type const result = prv_send(held->message);
            if (result != SendResult::Ok) pro_unsent(held->message, result);
        },
        [this, weak, held] {
            if (weak.expired()) return;
            m_storeLoss = m_batch->lossCode();
            pro_unsent(held->message, SendResult::PermanentFailure);
            m_storeLoss.reset();
        });
    return SendResult::Ok;
}

void Socket::pro_unsent(MessageOut const& message, SendResult::type) {
    if (!(message.flags & Flags::DeliveryInfo) || !m_deliveryFunction) return;
    DeliveryInfo info;
    info.messageId = message.id;
    info.type = DeliveryInfo::Error;
    info.code = DeliveryInfo::GeneralFailure;
    info.storeLoss = m_storeLoss;
    SOCKET_LOG(4) << "Reporting " << info << " for a datagram that did not go out after its batch";
    m_deliveryFunction(info);
}

SendResult::type Socket::prv_send(MessageOut const& message) {
    SOCKET_LOG(7) << "Sending " << message << ": " << string::hex::Bytes{message.data, message.size};
    if (m_fd < 0) {
        SOCKET_LOG(3) << "Not open; can't send " << message;
        return SendResult::TemporaryFailure;
    }
    if ((message.flags & Flags::Multicast) && message.pins.empty()) {
        SOCKET_LOG(2) << "Can't multicast " << message << " to zero PINs";
        return SendResult::PermanentFailure;
    }
    if (SendResult::type const keyId = prv_setKeyId(message); keyId != SendResult::Ok) return keyId;
    Flags::type const flags = message.flags & ~Flags::Multicast;
    std::unique_ptr<detail::Group> group;
    std::unique_ptr<detail::QmtAddress> destination;
    try {
        if (message.pins.size() > 1) {
            group = std::make_unique<detail::Group>(m_fd, m_name, message.addr, message.addr, message.id, flags);
            for (auto const& pin : message.pins)
                group->add(detail::QmtAddress(m_name, Endpoint(message.addr, pin), message.id, flags));
        } else {
            destination = std::make_unique<detail::QmtAddress>(
                m_name, Endpoint(message.addr, message.pins.empty() ? std::string() : message.pins.front()), message.id,
                flags);
        }
    } catch (detail::invalid_address const& e) {
        SOCKET_LOG(2) << "Can't build destination QMT address(es) for " << message << "; can't send: " << e.what();
        return SendResult::PermanentFailure;
    }
    detail::QmtAddress const& to = group ? group->address() : *destination;
    ssize_t n = os::retryTimed(
        "sendto", [&] { return zel::wmio::sendto(m_fd, message.data, message.size, 0, to.data(), to.length()); });
    int const error = errno;
    group.reset();
    if (n == ssize_t(message.size)) return SendResult::Ok;
    if (n >= 0) {
        SOCKET_LOG(3) << SendResult::PermanentFailure << " sending " << message << ": only wrote " << n << " bytes";
        return SendResult::PermanentFailure;
    }
    detail::SendErrorRow const& row = detail::sendErrorRow(error);
    SOCKET_LOG(row.severity) << row.result << " sending " << message << (row.close ? "; closing socket: " : ": ")
                             << "WMIO returned error: " << std::strerror(error) << row.suffix;
    if (row.close) prv_closeAndReopen(detail::transportGone(error));
    return row.result;
}

std::ostream& operator<<(std::ostream& out, Socket const& socket) {
    return out << "orv::qmt::wmio::Socket[" << socket.name() << "]";
}

}  // namespace orv::qmt::wmio
