// One reliable-datagram socket of the transport, bound to one content type, with its
// acknowledgement thread when the owner wants delivery reports. Failures close it and re-open it
// after a delay; the owner never manages its life after open(). A transport that went away (its
// daemon ended, or dropped the socket) is looked for again every second instead, so that the socket
// is back soon after it; the delivery reports of what it sent before are lost with it, which the
// owner hears as the socket opens again.
#ifndef ORV_QMT_WMIO_SOCKET_H
#define ORV_QMT_WMIO_SOCKET_H

#include "protocol/qmt/ReceiveResult.h"
#include "protocol/qmt/SendResult.h"
#include "runtime/algorithm/Liveness.h"
#include "runtime/io/Event.h"

#include <pthread.h>
#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <boost/function.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace orv::db {
class Batch;
}
namespace orv::io {
class AsyncLoop;
}

namespace orv::qmt {
struct DeliveryInfo;
struct MessageIn;
struct MessageOut;
}  // namespace orv::qmt

namespace orv::qmt::wmio {

class Socket {
public:
    using ReceiveFunction = boost::function<ReceiveResult::type(MessageIn const&)>;
    using DeliveryFunction = boost::function<void(DeliveryInfo const&)>;
    using ReopenFunction = boost::function<void()>;

    struct Config {
        DeliveryFunction deliveryFunction;
        std::uint32_t receiveBufferSize = 131072;
        std::uint32_t sendBufferSize = 65536;
        // Per readable event: the delivery records handled, and the datagrams read (past the
        // first, only while no other descriptor of the loop has data waiting).
        std::uint32_t maxMessagesPerSpin = 1;
        boost::posix_time::time_duration reopenDelay = boost::posix_time::seconds(60);
        bool reportText = false;
        bool reusePort = false;
        // The datagrams and the delivery reports waiting are read in one turn of the batch (up to
        // maxMessagesPerSpin and the batch's time; a report joins it, an error report runs alone), and
        // the answers to datagrams and the datagrams sent while it holds work go out after its commit.
        db::Batch* batch = nullptr;
        // Called each time the socket opened again after a failure (not at open()): no delivery
        // report comes any more for what it sent before.
        ReopenFunction reopenFunction;
    };

    // How often a socket whose transport went away tries to open again (at most reopenDelay).
    static constexpr long st_transportWatchMs = 1000;

    // Size of a record on the acknowledgement pipe: the status record and the text length.
    static constexpr std::size_t pipeRecordSize = 40;

    Socket(io::AsyncLoop& loop, std::string const& name, ReceiveFunction const& receiveFunction, Config const& config);
    virtual ~Socket();
    Socket(Socket const&) = delete;
    Socket& operator=(Socket const&) = delete;

    bool open();
    // While the batch holds work, the datagram is sent after its commit and Ok is returned; one the
    // transport refuses then, or that the batch's failure keeps back, is reported to the delivery
    // function as an Error of the transport.
    SendResult::type send(MessageOut const& message);
    // At once even while the batch holds work: for a datagram whose content was stored before (one
    // that waited in the rate limiter's queue).
    SendResult::type sendNow(MessageOut const& message) { return prv_send(message); }
    // Answers the datagram being received; false when there is none (or the answer failed).
    bool ack(ReceiveResult::type result);

    bool isOpen() const { return m_fd >= 0; }
    std::string const& name() const { return m_name; }

protected:
    db::Batch* pro_batch() const { return m_batch; }
    // A datagram that send() held for the batch's commit and that did not go out then: by default
    // reported to the delivery function as an Error of the transport.
    virtual void pro_unsent(MessageOut const& message, SendResult::type result);

private:
    // On failure, m_openError holds the transport's error (0 for one of the process's own).
    bool prv_openSequence();
    bool prv_setBufferSize(char const* label, int option, std::uint32_t size);
    bool prv_startAckThread();
    void prv_close();
    // gone: the transport went away; the re-open follows within a second instead of reopenDelay.
    void prv_closeAndReopen(bool gone);
    void prv_reopen();
    void prv_socketEvents(io::Event::type events);
    void prv_pipeEvents(io::Event::type events);
    void prv_receive();
    void prv_report(DeliveryInfo const& info);
    bool prv_accept(std::uint32_t id, ReceiveResult::type result);
    void prv_acceptAfterCommit(std::uint32_t id, ReceiveResult::type result);
    SendResult::type prv_send(MessageOut const& message);
    SendResult::type prv_sendAfterCommit(MessageOut const& message);
    // SendResult::Ok when set (or already set); on failure the socket is closed to re-open.
    SendResult::type prv_setKeyId(MessageOut const& message);

    io::AsyncLoop& m_loop;
    std::string m_name;
    ReceiveFunction m_receiveFunction;
    DeliveryFunction m_deliveryFunction;
    ReopenFunction m_reopenFunction;
    std::uint32_t m_receiveBufferSize;
    std::uint32_t m_sendBufferSize;
    std::uint32_t m_maxMessagesPerSpin;
    boost::posix_time::time_duration m_reopenDelay;
    bool m_reportText;
    bool m_reusePort;
    db::Batch* m_batch;
    // The store's loss while the failure forms of a lost batch's datagrams run.
    boost::optional<int> m_storeLoss;
    int m_fd;
    // Counts the sockets opened, so that an answer meant for one never reaches the next.
    std::uint64_t m_opened = 0;
    boost::optional<std::string> m_keyId;
    int m_pipeFd;
    boost::optional<pthread_t> m_thread;
    // The delivery record being read from the pipe.
    unsigned char m_record[pipeRecordSize];
    std::size_t m_recordRead;
    std::string m_text;
    std::size_t m_textRead;
    bool m_unacked;
    std::uint32_t m_unackedId;
    bool m_wantOpen;
    int m_openError = 0;
    // Scheduled tasks hold a weak reference: they do nothing once the socket is gone.
    algorithm::Liveness<Socket> m_self;
};

// "orv::qmt::wmio::Socket[" + name + "]"
std::ostream& operator<<(std::ostream& out, Socket const& socket);

}  // namespace orv::qmt::wmio

#endif
