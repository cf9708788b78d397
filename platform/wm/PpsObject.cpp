#include "platform/wm/PpsObject.h"

#include "platform/pps/client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace wm {

PpsObject::PpsObject(QString const& path, QObject* parent) : QObject(parent), m_path(path) {}

PpsObject::~PpsObject() { close(); }

void PpsObject::prv_fail(int error) { m_error = error ? error : EIO; }

bool PpsObject::open(int mode) {
    if (isOpen()) return true;
    bool reads = mode & PpsOpenMode::Subscribe;
    bool writes = mode & PpsOpenMode::Publish;
    if (!reads && !writes) {
        prv_fail(EINVAL);
        return false;
    }
    int flags = reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    if (writes) flags |= O_CREAT;
    int fd = zel::pps::open(m_path.toUtf8().constData(), flags, 0666);
    if (fd < 0) {
        prv_fail(errno);
        return false;
    }
    m_fd = fd;
    m_error = 0;
    if (reads) {
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            // Quiet until the frame is read, as a level-triggered descriptor would be.
            m_notifier->setEnabled(false);
            m_ready = true;
            emit readyRead();
        });
    }
    return true;
}

QByteArray PpsObject::read(bool* ok) {
    QByteArray frame;
    bool good = false;
    if (!isOpen()) {
        prv_fail(EBADF);
    } else {
        frame.resize(int(zel::pps::maxFrameSize));
        ssize_t n = ::read(m_fd, frame.data(), size_t(frame.size()));
        if (n < 0) {
            prv_fail(errno);
            frame.clear();
        } else if (n == 0) {
            // The daemon ended the connection: nothing more comes, and the descriptor would stay
            // readable for ever.
            prv_fail(ECONNRESET);
            frame.clear();
        } else {
            frame.resize(int(n));
            good = true;
        }
        m_ready = false;
        if (m_notifier && n != 0) m_notifier->setEnabled(true);
    }
    if (ok) *ok = good;
    return frame;
}

bool PpsObject::write(QByteArray const& frame) {
    if (!isOpen()) {
        prv_fail(EBADF);
        return false;
    }
    ssize_t n = ::write(m_fd, frame.constData(), size_t(frame.size()));
    if (n != frame.size()) {
        prv_fail(n < 0 ? errno : EIO);
        return false;
    }
    return true;
}

void PpsObject::close() {
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_ready = false;
}

QString PpsObject::errorString() const { return m_error ? QString::fromLocal8Bit(std::strerror(m_error)) : QString(); }

QByteArray PpsObject::encode(QVariantMap const& attributes, bool* ok) {
    QByteArray text;
    bool good = true;
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        QByteArray name = it.key().toUtf8();
        if (name.isEmpty() || name.contains(':') || name.contains('\n') || name.startsWith('@') ||
            name.startsWith('-')) {
            good = false;
            break;
        }
        QVariant const& value = it.value();
        QByteArray line;
        switch (int(value.type())) {
        case QVariant::Bool: line = name + ":b:" + (value.toBool() ? "true" : "false"); break;
        case QVariant::Int:
        case QVariant::UInt:
        case QVariant::LongLong:
        case QVariant::ULongLong:
        case QVariant::Double:
            line = name + ":n:" +
                   QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)})
                       .toJson(QJsonDocument::Compact)
                       .mid(1)
                       .chopped(1);
            break;
        case QVariant::String:
        case QVariant::ByteArray:
            // A string with a line break cannot be a plain attribute: it travels as JSON.
            if (!value.toString().contains('\n')) {
                line = name + "::" + value.toString().toUtf8();
                break;
            }
            Q_FALLTHROUGH();
        default:
            line = name + ":json:" +
                   QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)})
                       .toJson(QJsonDocument::Compact)
                       .mid(1)
                       .chopped(1);
        }
        text += line + '\n';
    }
    if (ok) *ok = good;
    return good ? text : QByteArray();
}

QVariantMap PpsObject::decode(QByteArray const& frame, bool* ok) {
    QVariantMap attributes;
    bool good = true;
    for (QByteArray const& line : frame.split('\n')) {
        if (line.isEmpty() || line.startsWith('@') || line.startsWith('-') || line.startsWith('#')) continue;
        int first = line.indexOf(':');
        int second = first < 0 ? -1 : line.indexOf(':', first + 1);
        if (first <= 0 || second < 0) {
            good = false;
            continue;
        }
        QString name = QString::fromUtf8(line.left(first));
        QByteArray encoding = line.mid(first + 1, second - first - 1);
        QByteArray value = line.mid(second + 1);
        if (encoding == "b") {
            attributes.insert(name, value == "true");
        } else if (encoding == "n" || encoding == "json") {
            // Wrapped in an array so that scalars parse too.
            QJsonParseError error;
            QJsonDocument document = QJsonDocument::fromJson("[" + value + "]", &error);
            if (error.error != QJsonParseError::NoError || document.array().size() != 1) {
                good = false;
                continue;
            }
            attributes.insert(name, document.array().at(0).toVariant());
        } else {
            attributes.insert(name, QString::fromUtf8(value));
        }
    }
    if (ok) *ok = good;
    return attributes;
}

}  // namespace wm
