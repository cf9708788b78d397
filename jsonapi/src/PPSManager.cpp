#include "pav/PPSManager.h"

#include "pav/EmptyJsonSource.h"
#include "pav/JsonWriter.h"
#include "pav/Log.h"
#include "pav/PpsJsonSource.h"
#include "platform/pps/client.h"
#include "platform/pps/encoder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QUuid>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

namespace pav {

namespace {

constexpr int st_bufferSize = 65536;
constexpr int st_firstRetryDelay = 200;
constexpr int st_longestRetryDelay = 10000;
int st_retrySpeedUp = 1;

QString errorText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

QString decoderErrorText(int code) {
    static const char* const texts[] = {"OK",          "No memory", "Bad type",          "Not found",
                                        "Parse error", "Deleted",   "Conversion failed", "Pop at root"};
    if (code >= 0 && code < int(sizeof texts / sizeof *texts)) return QString::fromLatin1(texts[code]);
    return QStringLiteral("Unknown error %1").arg(code);
}

QString encoderErrorText(int code) {
    static const char* const texts[] = {
        nullptr, "No memory", "Bad nesting", "Invalid value", "Missing attribute name", "Not found"};
    if (code >= 1 && code < int(sizeof texts / sizeof *texts)) return QString::fromLatin1(texts[code]);
    return QStringLiteral("Unknown error %1").arg(code);
}

// A change as the log shows it: its first line and its size, never its content (chat texts,
// contact data).
QString described(const char* text, int size) {
    QByteArray header(text, std::min<int>(size, 64));
    header = header.left(header.indexOf('\n') < 0 ? header.size() : header.indexOf('\n'));
    for (char& c : header)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return QStringLiteral("%1 (%2 bytes)").arg(QString::fromLatin1(header)).arg(size);
}

bool startsWith(const char* text, int size, const QByteArray& prefix) {
    return size >= prefix.size() && std::memcmp(text, prefix.constData(), std::size_t(prefix.size())) == 0;
}

// The frame's request with a token of its own ("once"), the last member of its value; unchanged
// when its value is no object.
QByteArray withToken(const QByteArray& frame) {
    static const QByteArray st_end = QByteArrayLiteral("}}\n");
    if (!frame.endsWith(st_end)) return frame;
    const int at = frame.size() - st_end.size();
    const QByteArray token = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
    const QByteArray member = (frame.at(at - 1) == '{' ? QByteArray() : QByteArrayLiteral(",")) +
                              QByteArrayLiteral("\"once\":\"") + token + '"';
    return frame.left(at) + member + frame.mid(at);
}

// The kept file's records: "K n size" and the frame of the kept request n on the next line, and
// "W n" once n was written. A record cut short (a pav killed as it wrote it) ends the file.
std::map<quint64, QByteArray> keptIn(const QByteArray& data, quint64& highest) {
    std::map<quint64, QByteArray> kept;
    int at = 0;
    while (at < data.size()) {
        const int end = data.indexOf('\n', at);
        if (end < 0) break;
        const QList<QByteArray> fields = data.mid(at, end - at).split(' ');
        at = end + 1;
        bool ok = fields.size() >= 2;
        const quint64 number = ok ? fields.at(1).toULongLong(&ok) : 0;
        if (!ok) break;
        if (fields.at(0) == "W" && fields.size() == 2) {
            kept.erase(number);
            continue;
        }
        const int size = fields.size() == 3 && fields.at(0) == "K" ? fields.at(2).toInt(&ok) : -1;
        if (!ok || size < 0 || at + size + 1 > data.size() || data.at(at + size) != '\n') break;
        kept[number] = data.mid(at, size);
        highest = std::max(highest, number);
        at += size + 1;
    }
    return kept;
}

QByteArray keptRecord(quint64 number, const QByteArray& frame) {
    return "K " + QByteArray::number(number) + ' ' + QByteArray::number(frame.size()) + '\n' + frame + '\n';
}

}  // namespace

PPSManager::PPSManager(const QString& path, const QString& name, const QString& pipeName, const QString& suffix)
    : m_fd(-1),
      m_name(name),
      m_path(path),
      m_suffix(suffix),
      m_pipeName(pipeName),
      m_buffer(st_bufferSize + 1),
      m_connected(iface::WritableObservableValue<bool>::create(false)),
      m_retryDelay(st_firstRetryDelay),
      m_folder(zel::runtimeDir()) {
    pps_encoder_t encoder;
    pps_encoder_initialize(&encoder, false);
    pps_encoder_add_string(&encoder, "msg", m_pipeName.toUtf8().constData());
    if (const char* const line = pps_encoder_buffer(&encoder)) m_messageLine = QByteArray(line);
    pps_encoder_cleanup(&encoder);
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &PPSManager::reconnect);
    prv_connect();
}

PPSManager::~PPSManager() { prv_close(); }

void PPSManager::setRetrySpeedUp(int factor) { st_retrySpeedUp = std::max(1, factor); }

void PPSManager::keepIn(const QString& file) {
    m_keptFile = file;
    QDir().mkpath(QFileInfo(file).path());
    QFile in(file);
    quint64 highest = 0;
    std::map<quint64, QByteArray> left;
    if (in.open(QIODevice::ReadOnly)) left = keptIn(in.readAll(), highest);
    in.close();
    m_nextKept = highest + 1;
    // The file keeps only what is left, so that it never grows past what waits.
    QSaveFile out(file);
    QByteArray records;
    for (const auto& [number, frame] : left) records += keptRecord(number, frame);
    if (!out.open(QIODevice::WriteOnly) || out.write(records) != records.size() || !out.commit()) {
        PAV_LOG(2) << m_name << ": Can't write the file of the requests kept while they wait: " << file;
    }
    if (left.empty()) return;
    PAV_LOG(1) << m_name << ": " << int(left.size())
               << " requests an earlier run kept while they waited are written first, in order";
    auto front = m_waiting.begin();
    for (const auto& [number, frame] : left) front = m_waiting.insert(front, Waiting{frame, number}) + 1;
    m_waited += int(left.size());
    prv_publishKept();
    if (m_fd < 0) return;
    writeWaiting();
    if (!m_waiting.empty()) prv_watchWritable();
}

bool PPSManager::prv_record(const QByteArray& record, bool sync) {
    QFile file(m_keptFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(record) == record.size() && file.flush() &&
        (!sync || ::fdatasync(file.handle()) == 0))
        return true;
    PAV_LOG(2) << m_name << ": Can't write to the file of the requests kept while they wait: " << file.errorString();
    return false;
}

void PPSManager::prv_publishKept() {
    QStringList kept;
    for (const Waiting& waiting : m_waiting)
        if (waiting.kept) kept << JsonWriter::jsonOf(waiting.frame.mid(m_messageLine.size()));
    pro_setKept(kept);
}

void PPSManager::subscribe(QObject* receiver, const QString& name, const Handler& handler) {
    m_registry.subscribe(receiver, name, handler);
}

void PPSManager::unsubscribe(QObject* receiver) { m_registry.unsubscribe(receiver); }

void PPSManager::prv_connect() {
    const QString channel = m_path + m_suffix;
    PAV_LOG(1) << m_name << ": Attempting to connect to PPS channel: " << channel;
    const QByteArray path = channel.toUtf8();
    int fd;
    do {
        fd = zel::pps::openIn(m_folder, path.constData(), O_RDWR);
    } while (fd < 0 && errno == EINTR);
    const int error = errno;
    m_fd = fd;
    if (fd < 0) {
        PAV_LOG(2) << m_name << ": Failed to open PPS channel. Error: " << errorText(error);
        prv_scheduleRetry();
        return;
    }
    PAV_LOG(1) << m_name << ": Connected ....";
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier.data(), SIGNAL(activated(int)), this, SLOT(fileHasChanged()));
    m_connected->set(true);
    m_retryDelay = st_firstRetryDelay;
    // What waited when the last connection went goes first, in order.
    if (!m_waiting.empty()) {
        PAV_LOG(1) << m_name << ": Writing the " << int(m_waiting.size())
                   << " messages that waited while the connection was away";
        writeWaiting();
        if (!m_waiting.empty()) prv_watchWritable();
    }
}

void PPSManager::prv_watchWritable() {
    if (m_writable || m_fd < 0) return;
    m_writable = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
    connect(m_writable.data(), SIGNAL(activated(int)), this, SLOT(writeWaiting()));
}

void PPSManager::prv_scheduleRetry() {
    m_connected->set(false);
    PAV_LOG(1) << m_name << ": Will retry PPS connection in " << m_retryDelay / 1000 << " sec.";
    m_retryTimer.start(std::max(1, m_retryDelay / st_retrySpeedUp));
    m_retryDelay = std::min(m_retryDelay * 2, st_longestRetryDelay);
}

void PPSManager::reconnect() {
    // A retry still due would close the connection made now.
    m_retryTimer.stop();
    prv_close();
    prv_connect();
    if (m_connected->get()) prv_broadcastResynch(QStringLiteral("|@") + m_name);
}

void PPSManager::prv_endRefusals() {
    if (m_refused > 1) {
        PAV_LOG(2) << m_name << ": " << m_refused << " messages written to PPS in a row were refused";
    }
    m_refused = 0;
}

void PPSManager::prv_close() {
    prv_endRefusals();
    // What waits to be written goes on the next connection: a person's text or ping asks nobody again.
    if (!m_waiting.empty() && m_fd != -1) {
        PAV_LOG(2) << m_name << ": " << int(m_waiting.size())
                   << " messages waiting to be written to PPS wait for the connection to be made again";
    }
    if (m_fd == -1) return;
    for (QPointer<QSocketNotifier>* notifier : {&m_notifier, &m_writable}) {
        if (!*notifier) continue;
        (*notifier)->setEnabled(false);
        (*notifier)->deleteLater();
        *notifier = nullptr;
    }
    PAV_LOG(1) << m_name << ": closing PPS file descriptor";
    // Not again on EINTR: the descriptor is released either way, and its number may be another's.
    if (::close(m_fd) != 0 && errno != EINTR) {
        const int error = errno;
        PAV_LOG(2) << m_name << ": Error closing pps file: " << errorText(error);
    }
    m_fd = -1;
}

void PPSManager::prv_gone() {
    prv_close();
    prv_scheduleRetry();
}

void PPSManager::fileHasChanged() {
    if (m_fd < 0) return;
    iovec part{m_buffer.data(), st_bufferSize};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    ssize_t n;
    do {
        n = ::recvmsg(m_fd, &message, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK) return;
        PAV_LOG(2) << m_name << ": Error reading from PPS channel. Error: " << errorText(error);
        prv_gone();
        return;
    }
    if (n == 0) {
        PAV_LOG(2) << m_name << ": Read 0 bytes from PPS";
        prv_gone();
        return;
    }
    if (message.msg_flags & MSG_TRUNC) {
        // What it carried is asked for again, as after a purge.
        PAV_LOG(2) << m_name << ": Dropped a PPS change longer than " << st_bufferSize << " bytes";
        prv_broadcastResynch(QStringLiteral("|@") + m_name);
        return;
    }
    m_buffer[std::size_t(n)] = '\0';
    const char* const text = m_buffer.data();
    const int size = int(n);
    const QByteArray name = m_name.toUtf8();
    const int refused = zel::pps::refusalCode(text, std::size_t(size));
    if (!refused) prv_endRefusals();
    if (startsWith(text, size, "-@" + name) || startsWith(text, size, "*@" + name)) {
        PAV_LOG(2) << m_name
                   << ": PPS Object has been deleted: pavcore probably disconnected: " << described(text, size);
        prv_gone();
    } else if (startsWith(text, size, "|@" + name)) {
        PAV_LOG(2) << m_name << ": PPS Object was purged. Too many pending messages and buffer had to be cleared.";
        prv_decode(text, size, QStringLiteral("|@"));
    } else if (startsWith(text, size, "+@" + name)) {
        // The service attached to the object again: what was asked while it was away reached nobody.
        PAV_LOG(2) << m_name << ": PPS Object is served again";
        prv_broadcastResynch(QStringLiteral("+@") + m_name);
    } else if (refused) {
        // The first of a row is logged, the row's count when it ends.
        if (m_refused++ == 0) {
            PAV_LOG(2) << m_name << ": A message written to PPS was refused. Error code: " << errorText(refused);
        }
    } else {
        prv_decode(text, size, QStringLiteral("@"));
    }
}

void PPSManager::prv_decode(const char* text, int size, const QString& prefix) {
    pps_decoder_t decoder;
    const pps_decoder_error_t initialized = pps_decoder_initialize(&decoder, text);
    struct Release {
        pps_decoder_t* decoder;
        ~Release() { pps_decoder_cleanup(decoder); }
    } const release{&decoder};

    const QString objectKey = prefix + m_name;
    const bool purged = prefix == QLatin1String("|@");
    if (purged) prv_broadcastResynch(objectKey);
    if (initialized != PPS_DECODER_OK) {
        PAV_LOG(2) << m_name << ": Unable to parse invalid PPS object: " << described(text, size)
                   << ". Error code: " << decoderErrorText(initialized);
        return;
    }
    if (pps_decoder_length(&decoder) == 0) {
        PAV_LOG(2) << m_name << ": Unable to parse empty PPS object: " << described(text, size);
        return;
    }
    const QByteArray key = objectKey.toUtf8();
    if (const pps_decoder_error_t error = pps_decoder_push(&decoder, key.constData())) {
        PAV_LOG(2) << m_name << ": Error occurred decoding root of PPS buffer. Error code: " << decoderErrorText(error);
        return;
    }
    // The daemon's purge notice comes alone.
    if (purged && pps_decoder_length(&decoder) == 0) return;
    if (const pps_decoder_error_t error = pps_decoder_push(&decoder, "dat")) {
        PAV_LOG(2) << m_name << ": Error occurred decoding PPS buffer (parsing dat attribute). Error code: "
                   << decoderErrorText(error);
        return;
    }
    const char* const messageName = pps_decoder_name(&decoder);
    if (!messageName || !*messageName) {
        PAV_LOG(2) << m_name << ": No message in the dat attribute of PPS buffer: " << described(text, size);
        return;
    }
    PpsJsonSource source(&decoder);
    const iface::JsonReaderNode root(&source);
    const iface::JsonReaderAttribute attribute(root, messageName);
    m_registry.dispatch(QString::fromUtf8(messageName), attribute);
}

void PPSManager::prv_broadcastResynch(const QString& objectKey) {
    PAV_LOG(2) << m_name << ": Broadcasting RESYNCH message";
    EmptyJsonSource source;
    const iface::JsonReaderNode root(&source);
    const QByteArray key = objectKey.toUtf8();
    const iface::JsonReaderAttribute attribute(root, key.constData());
    m_registry.dispatch(QString::fromLatin1(resynchMessage), attribute);
}

void PPSManager::prv_encodingFailed(int code) {
    PAV_LOG(2) << m_name << ": An error occurred during PPS encoding. The last message was not sent. Error code: "
               << encoderErrorText(code);
}

void PPSManager::writeEncoded(const QByteArray& dat) {
    if (m_messageLine.isEmpty()) {
        prv_encodingFailed(PPS_ENCODER_INVALID_VALUE);
        return;
    }
    const QByteArray frame = m_messageLine + dat;
    if (m_waiting.empty() && m_fd >= 0 && prv_sendNow(frame.constData(), std::size_t(frame.size())) == Write::Done)
        return;
    prv_wait(frame, 0);
}

void PPSManager::prv_wait(const QByteArray& frame, quint64 kept) {
    // The user's words are on the disk before they wait: a pav that ends writes them at its next start.
    if (kept && !prv_record(keptRecord(kept, frame), true)) kept = 0;
    // The service reads slowly (the daemon holds its writers back), or the connection is away.
    if (m_waited++ == 0) {
        PAV_LOG(1) << m_name << ": Messages wait to be written to PPS";
    }
    m_waiting.push_back(Waiting{frame, kept});
    if (kept) prv_publishKept();
    prv_watchWritable();
}

void PPSManager::writeWaiting() {
    bool keptWritten = false;
    struct Publish {
        PPSManager& pipe;
        const bool& written;
        ~Publish() {
            if (written) pipe.prv_publishKept();
        }
    } const publish{*this, keptWritten};
    while (!m_waiting.empty()) {
        if (m_fd < 0) return;
        const Waiting front = m_waiting.front();
        // Gone: it waits, with the others, for the next connection.
        if (prv_sendNow(front.frame.constData(), std::size_t(front.frame.size())) != Write::Done) return;
        m_waiting.pop_front();
        if (!front.kept) continue;
        keptWritten = true;
        // The last kept one written, the file holds nothing to write again.
        if (std::none_of(m_waiting.begin(), m_waiting.end(), [](const Waiting& w) { return w.kept != 0; }))
            QFile(m_keptFile).resize(0);
        else
            prv_record("W " + QByteArray::number(front.kept) + '\n', false);
    }
    if (m_writable) {
        m_writable->setEnabled(false);
        m_writable->deleteLater();
        m_writable = nullptr;
    }
    PAV_LOG(1) << m_name << ": " << m_waited << " messages that waited were written to PPS";
    m_waited = 0;
}

PPSManager::Write PPSManager::prv_sendNow(const char* data, std::size_t size) {
    ssize_t n;
    do {
        n = ::send(m_fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    const int error = errno;
    if (n < 0 && (error == EAGAIN || error == EWOULDBLOCK)) return Write::NoRoom;
    if (n < 0 && (error == EPIPE || error == ECONNRESET)) {
        // The daemon or the object went: as when a read finds it gone.
        PAV_LOG(2) << m_name << ": The PPS connection went while writing: " << errorText(error);
        prv_gone();
        return Write::Gone;
    }
    if (n < 0) {
        PAV_LOG(2) << m_name << ": An error occurred writing to PPS. Error code: " << errorText(error);
    } else if (std::size_t(n) != size) {
        PAV_LOG(2) << m_name << ": Unexpected write size when writing to PPS.";
    }
    return Write::Done;
}

void PPSManager::sendKept(QSharedPointer<JsonWriter> message) {
    // Without a file it is kept as any write, in memory.
    if (m_keptFile.isEmpty()) {
        send(message);
        return;
    }
    if (!message) return;
    PAV_LOG_BARE(1) << "Outgoing JSON (" << m_name << "): " << message->name();
    const QByteArray dat = message->encoded();
    if (dat.isEmpty() || m_messageLine.isEmpty()) {
        prv_encodingFailed(PPS_ENCODER_INVALID_VALUE);
        return;
    }
    const QByteArray frame = m_messageLine + dat;
    if (m_waiting.empty() && m_fd >= 0 && prv_sendNow(frame.constData(), std::size_t(frame.size())) == Write::Done)
        return;
    prv_wait(withToken(frame), m_nextKept++);
}

void PPSManager::send(QSharedPointer<JsonWriter> message) {
    if (!message) return;
    PAV_LOG_BARE(1) << "Outgoing JSON (" << m_name << "): " << message->name();
    const QByteArray dat = message->encoded();
    if (dat.isEmpty())
        prv_encodingFailed(PPS_ENCODER_INVALID_VALUE);
    else
        writeEncoded(dat);
}

}  // namespace pav
