#include "pavui/CoreStartWatch.h"

#include "pav/Log.h"
#include "platform/wm/PpsObject.h"

namespace pavui {

namespace {

const int st_retryMs = 1000;

}  // namespace

CoreStartWatch::CoreStartWatch(const QString& path, QObject* parent)
    : QObject(parent),
      m_object(new wm::PpsObject(path)),
      m_waitsFor(iface::WritableObservableValue<QString>::create(QString())) {
    m_retry.setSingleShot(true);
    m_retry.setInterval(st_retryMs);
    connect(&m_retry, &QTimer::timeout, this, &CoreStartWatch::prv_open);
    connect(m_object.data(), &wm::PpsObject::readyRead, this, &CoreStartWatch::prv_read);
    prv_open();
}

CoreStartWatch::~CoreStartWatch() { m_object->close(); }

void CoreStartWatch::prv_open() {
    // The core makes the object when it starts, which may come after the UI.
    if (m_object->open(wm::PpsOpenMode::Subscribe)) return;
    m_retry.start();
}

void CoreStartWatch::prv_read() {
    bool ok = false;
    const QByteArray frame = m_object->read(&ok);
    if (!ok) {
        // The daemon ended the connection: what the core waits for is unknown until it is open again.
        PAV_LOG(4) << "core start object: " << m_object->errorString();
        m_object->close();
        m_waitsFor->set(QString());
        m_retry.start();
        return;
    }
    const QVariantMap attributes = wm::PpsObject::decode(frame);
    if (!attributes.contains(QStringLiteral("waitsFor"))) return;
    const QString waitsFor = attributes.value(QStringLiteral("waitsFor")).toString();
    if (waitsFor.isEmpty() && !m_waitsFor->get().isEmpty()) emit coreRuns();
    m_waitsFor->set(waitsFor);
}

}  // namespace pavui
