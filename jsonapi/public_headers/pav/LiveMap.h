// Records of a service list by key, loaded only for the keys somebody looks up: a lookup answers at
// once with an observable value (pending, holding a default record, until the service answers);
// the keys looked up in one turn go out together in "requestListElements" of at most the batch size,
// one request at a time. Later list messages keep the values current, and a resynchronisation asks
// for every held key again. UI thread only.
#ifndef PAV_LIVEMAP_H
#define PAV_LIVEMAP_H

#include "iface/LazyLoader.h"
#include "iface/ObservableMapImpl.h"
#include "iface/ObservableValue.h"
#include "iface/Realm.h"
#include "pav/JsonAdapter.h"
#include "pav/LatencyDetector.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/detail/ListSupport.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QTimer>

namespace pav {

template <class K, class T>
class LiveMap : private ListApiHandler, public iface::BaseMap<K, iface::ObservableValue<T>> {
public:
    using Handle = QExplicitlySharedDataPointer<LiveMap>;
    using Adapter = QSharedPointer<JsonAdapter<T, K>>;
    using Loader = iface::LazyLoader<K, T>;
    using LoaderValue = iface::LazyLoaderValue<K, T>;

    static Handle create(const QSharedPointer<ListApiMultiplexer>& multiplexer, const Adapter& adapter,
                         const QString& type, const QString& id) {
        return Handle(new LiveMap(multiplexer, adapter, type, id));
    }

    LiveMap(const QSharedPointer<ListApiMultiplexer>& multiplexer, const Adapter& adapter, const QString& type,
            const QString& id)
        : m_id(id),
          m_type(type),
          m_adapter(adapter),
          m_multiplexer(multiplexer),
          m_latency(QStringLiteral("requestListElements:{type:") + type + QStringLiteral(", id:") + id +
                    QLatin1Char('}')) {
        m_multiplexer->registerHandler(m_type, m_id, this);
        // The loader outlives the map while values are held: its requests stop with the map.
        const QPointer<QObject> alive(this);
        m_loader = QExplicitlySharedDataPointer<Loader>(
            new Loader(T(), iface::Realm::getDefault(),
                       [this, alive](QList<K> keys) { return alive ? requestElements(keys) : false; }));
        m_loader->setName(QStringLiteral("LiveMap ") + type);
        m_replyTimer.setSingleShot(true);
        QObject::connect(&m_replyTimer, &QTimer::timeout, this, [this] { replyOverdue(); });
        m_multiplexer->pipe()->subscribe(this, QLatin1String(resynchMessage),
                                         [this](QObject*, const iface::JsonReaderAttribute&) { resynchronize(); });
    }
    ~LiveMap() override {
        m_multiplexer->unregisterHandler(this);
        m_multiplexer->pipe()->unsubscribe(this);
    }

    QString className() const override { return QStringLiteral("LiveMap"); }

    // The key's value; a new one is pending and joins the next batch.
    iface::ObservableValue<T> value(const K& key) override { return m_loader->get(key); }
    // The same with its load state (0 loaded, 1 not found, 2 pending).
    typename Loader::Value loaderValue(const K& key) { return m_loader->get(key); }
    Loader& loader() const { return *m_loader; }

    // Sends one request for the keys; false, keeping them queued, while requests are held.
    bool requestElements(const QList<K>& keys) {
        if (m_requestHolds > 0) return false;
        m_cookie = detail::nextCookie();
        m_latency.start(LatencyDetector::listRequestThreshold);
        const QSharedPointer<JsonWriter> request = Requests::make("requestListElements");
        request->addAttribute(QStringLiteral("cookie"), m_cookie);
        if (const QSharedPointer<JsonWriter> elements =
                request->addChild(QStringLiteral("elements"), JsonWriter::Array))
            for (const K& key : keys)
                if (const QSharedPointer<JsonWriter> element = elements->addChild(QString(), JsonWriter::Object))
                    m_adapter->writeKey(key, element);
        detail::sendListRequest(*m_multiplexer->pipe(), request, m_type, m_id);
        m_replyTimer.start(LatencyDetector::listRequestThreshold);
        return true;
    }

    // Fills the records' values as a reply would, each value made when absent and retained.
    void store(const QList<T>& records) {
        const Handle hold(this);
        prv_apply(records);
    }

    // Each true adds a hold, each false removes one; without holds the queued keys go out.
    void setRequestsHeld(bool held) {
        m_requestHolds = held ? m_requestHolds + 1 : qMax(0, m_requestHolds - 1);
        if (m_requestHolds == 0) m_loader->scheduleFlush();
    }
    // How many of the values filled last the map keeps alive.
    void setRetentionLimit(int limit) { m_recentLimit = limit; }
    int retentionLimit() const { return m_recentLimit; }
    void setBatchSize(int size) { m_loader->setBatchSize(size); }
    int batchSize() const { return m_loader->batchSize(); }
    // The cookie of the last request.
    const QString& cookie() const { return m_cookie; }

    // The reply to the batch in flight did not come in time: its keys wait for the next batch.
    void replyOverdue() {
        if (!m_loader->outstanding()) return;
        m_ownReplyArrived = false;
        m_cookie.clear();
        m_loader->requeue();
        m_loader->scheduleFlush();
    }

    // After the pipe reconnected: every held key is asked for again, its value showing the old record.
    void resynchronize() {
        m_ownReplyArrived = false;
        m_cookie.clear();
        m_replyTimer.stop();
        m_loader->requeue();
        for (const K& key : m_loader->keys()) m_loader->reload(key);
        m_loader->scheduleFlush();
    }

private:
    void listAll(iface::JsonReaderNode) override { m_pendingElements.clear(); }

    void listElements(iface::JsonReaderNode value) override {
        m_pendingElements.clear();
        QString cookie;
        iface::JsonReaderAttribute(value, "cookie").read(cookie);
        if (!cookie.isEmpty() && cookie == m_cookie) {
            m_latency.stop();
            m_ownReplyArrived = true;
        }
    }

    void listChunk(iface::JsonReaderNode value) override {
        const Handle hold(this);
        if (!prv_wellFormed(value, "listChunk", detail::Last)) return;
        const iface::JsonReaderNode elements = iface::JsonReaderAttribute(value, "elements").toNode();
        for (int i = 0, n = elements.length(); i < n; ++i)
            m_pendingElements.append(m_adapter->fromJson(iface::JsonReaderAttribute(elements, i), T()));
        bool last = false;
        iface::JsonReaderAttribute(value, "last").read(last);
        if (!last) return;
        const QList<T> records = m_pendingElements;
        m_pendingElements.clear();
        prv_apply(records);
        if (!m_ownReplyArrived) return;
        m_ownReplyArrived = false;
        m_cookie.clear();
        m_replyTimer.stop();
        m_loader->settle();
    }

    void listAdd(iface::JsonReaderNode value) override {
        const Handle hold(this);
        if (!prv_wellFormed(value, "listAdd", 0)) return;
        QList<T> records;
        const iface::JsonReaderNode elements = iface::JsonReaderAttribute(value, "elements").toNode();
        for (int i = 0, n = elements.length(); i < n; ++i)
            records.append(m_adapter->fromJson(iface::JsonReaderAttribute(elements, i), T()));
        prv_apply(records);
    }

    void listChange(iface::JsonReaderNode value) override {
        const Handle hold(this);
        if (!prv_wellFormed(value, "listChange", 0)) return;
        const iface::JsonReaderNode elements = iface::JsonReaderAttribute(value, "elements").toNode();
        for (int i = 0, n = elements.length(); i < n; ++i) {
            const iface::JsonReaderAttribute element(elements, i);
            const K key = m_adapter->keyFromJson(element);
            LoaderValue* const held = m_loader->find(key);
            if (!held || held->currentState() != LoaderValue::Loaded) continue;
            m_loader->set(key, m_adapter->fromJson(element, held->get()));
        }
    }

    bool prv_wellFormed(const iface::JsonReaderNode& value, const char* message, int members) const {
        return detail::wellFormed(value, members, "LiveMap", m_type, m_id, message);
    }

    void prv_apply(const QList<T>& records) {
        for (const T& record : records) {
            const K key = m_adapter->key(record);
            m_recentValues.append(m_loader->get(key));
            while (m_recentValues.size() > m_recentLimit) m_recentValues.removeFirst();
            m_loader->set(key, record);
        }
    }

    bool m_ownReplyArrived = false;
    int m_requestHolds = 0;
    QString m_id;
    QString m_type;
    QExplicitlySharedDataPointer<Loader> m_loader;
    Adapter m_adapter;
    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    QList<iface::ObservableValue<T>> m_recentValues;
    int m_recentLimit = 20;
    LatencyDetector m_latency;
    QList<T> m_pendingElements;
    QString m_cookie;
    QTimer m_replyTimer;
};

}  // namespace pav

#endif
