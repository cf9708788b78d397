#include "pav/CoreNotices.h"

#include "iface/JsonReaderAttribute.h"
#include "iface/JsonReaderNode.h"
#include "pav/JsonPipe.h"

namespace pav {

CoreNotices::CoreNotices(QSharedPointer<JsonPipe> pipe)
    : m_pipe(std::move(pipe)), m_goneAway(iface::WritableObservableValue<bool>::create(false)) {
    m_pipe->subscribe(this, QStringLiteral("listAdd"),
                      [](QObject* receiver, const iface::JsonReaderAttribute& message) {
                          static_cast<CoreNotices*>(receiver)->prv_listAdd(message);
                      });
    m_pipe->subscribe(this, QStringLiteral("goAway"), [](QObject* receiver, const iface::JsonReaderAttribute&) {
        static_cast<CoreNotices*>(receiver)->m_goneAway->set(true);
    });
    m_pipe->subscribe(this, QString::fromLatin1(resynchMessage),
                      [](QObject* receiver, const iface::JsonReaderAttribute&) {
                          auto* notices = static_cast<CoreNotices*>(receiver);
                          // Before the go-away lifts: what was sent is forgotten when a reader of
                          // goneAway() sends again.
                          emit notices->reopened();
                          notices->m_goneAway->set(false);
                      });
}

CoreNotices::~CoreNotices() { m_pipe->unsubscribe(this); }

void CoreNotices::prv_listAdd(const iface::JsonReaderAttribute& message) {
    const iface::JsonReaderNode value = message.toNode();
    QString type;
    iface::JsonReaderAttribute(value, "type").read(type);
    if (type != QLatin1String("message")) return;
    QString uri;
    iface::JsonReaderAttribute(value, "id").read(uri);
    emit messageArrived(uri);
}

}  // namespace pav
