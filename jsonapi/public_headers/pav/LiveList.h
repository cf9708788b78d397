// One list of a service mirrored as an observable list: it asks for the whole list, applies the
// replies (chunked, invisible until the last chunk) and then the service's additions, changes and
// removals, and asks again after every resynchronisation while showing what it has. Keys (QString
// or int) find elements through a lazily rebuilt index. UI thread only.
#ifndef PAV_LIVELIST_H
#define PAV_LIVELIST_H

#include "iface/BaseListImpl.h"
#include "iface/Realm.h"
#include "iface/detail/subscriptions.h"
#include "pav/ItemsReplacedMapper.h"
#include "pav/JsonAdapter.h"
#include "pav/LatencyDetector.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/Log.h"
#include "pav/detail/KeyIndex.h"
#include "pav/detail/ListSupport.h"

#include <QtCore/QList>
#include <QtCore/QMultiMap>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <boost/function.hpp>

namespace pav {

// A one-shot wait for the listAdd or listRemove that carries a request's cookie; it hears the
// message's keys as text.
struct CookieListener {
    // Null without a time-out.
    QSharedPointer<QTimer> timer;
    boost::function<void(QStringList)> callback;
};

template <class T, class K>
class LiveList : private ListApiHandler, public iface::BaseListImpl<T> {
public:
    using Handle = QExplicitlySharedDataPointer<LiveList>;
    using Adapter = QSharedPointer<JsonAdapter<T, K>>;
    // What the assembled chunks do when the last one comes.
    enum AssemblyMode { WholeList = 0, Elements = 1, Discard = 2 };

    static Handle create(const QSharedPointer<ListApiMultiplexer>& multiplexer, const Adapter& adapter,
                         const QString& type, const QString& id, bool requestNow) {
        return Handle(new LiveList(multiplexer, adapter, type, id, requestNow));
    }

    LiveList(const QSharedPointer<ListApiMultiplexer>& multiplexer, const Adapter& adapter, const QString& type,
             const QString& id, bool requestNow)
        : m_type(type),
          m_id(id),
          m_adapter(adapter),
          m_multiplexer(multiplexer),
          m_latency(QStringLiteral("requestListAll{type:") + type + QStringLiteral(", id: ") + id + QLatin1Char('}')),
          m_realm(iface::Realm::getDefault()) {
        m_multiplexer->registerHandler(m_type, m_id, this);
        if (requestNow) requestListAll();
        m_multiplexer->pipe()->subscribe(this, QLatin1String(resynchMessage),
                                         [this](QObject*, const iface::JsonReaderAttribute&) { resynchronize(); });
    }
    ~LiveList() override {
        m_multiplexer->unregisterHandler(this);
        m_multiplexer->pipe()->unsubscribe(this);
    }

    QString className() const override {
        return QStringLiteral("LiveList(") + m_type + QStringLiteral(", size=") + QString::number(this->size()) +
               QLatin1Char(')');
    }

    const QString& type() const { return m_type; }
    const QString& id() const { return m_id; }

    // -1 when no element has the key; with two, the later one.
    int indexOfKey(const K& key) {
        iface::ObservableTracker::noteRead(this);
        return m_keyIndex.find(key, this->m_items.size(),
                               [this](int i) { return m_adapter->key(this->m_items.at(i)); });
    }
    // A default record when no element has the key.
    T valueForKey(const K& key) { return this->at(indexOfKey(key)); }
    // 2 until a whole list arrived, then 0 for a key held and 1 for one not.
    int contains(const K& key) {
        iface::ObservableTracker::noteRead(this);
        if (m_loading) return 2;
        return indexOfKey(key) >= 0 ? 0 : 1;
    }
    int containsKey(const K& key) { return contains(key); }
    bool isLoading() {
        iface::ObservableTracker::noteRead(this);
        return m_loading;
    }

    // Called once with the keys of the listAdd or listRemove carrying the cookie and naming at least
    // one element; with a time-out (ms) above 0 it is dropped unheard when the time passes, without
    // one at a resynchronisation.
    void addCookieListener(const QString& cookie, const boost::function<void(QStringList)>& callback, int timeoutMs) {
        CookieListener listener;
        listener.callback = callback;
        if (timeoutMs > 0) {
            listener.timer.reset(new QTimer);
            listener.timer->setSingleShot(true);
            QTimer* const timer = listener.timer.data();
            QObject::connect(timer, &QTimer::timeout, this, [this, timer] { prv_dropListener(timer); });
            timer->start(timeoutMs);
        }
        m_cookieListeners.insert(cookie, listener);
    }
    int cookieListenerCount() const { return m_cookieListeners.size(); }

    // Asks for the whole list once the thread's realm runs; loading until the reply is complete.
    void requestListAll() {
        m_latency.start(LatencyDetector::listRequestThreshold);
        m_loading = true;
        prv_post(Requests::make("requestListAll"));
    }
    void requestAll() { requestListAll(); }

    // The records become the content without a message, as a whole-list reply would make them;
    // true when the content changed.
    bool replaceAll(const QList<T>& records) { return prv_applyWholeList(records); }

    // Asks the service to add the records; the list changes with the service's listAdd.
    void requestAdd(const QList<T>& records) {
        const QSharedPointer<JsonWriter> request = Requests::make("requestListAdd");
        if (const QSharedPointer<JsonWriter> elements =
                request->addChild(QStringLiteral("elements"), JsonWriter::Array))
            for (const T& record : records) m_adapter->toJson(record, elements);
        detail::sendListRequest(*m_multiplexer->pipe(), request, m_type, m_id);
    }
    // Asks the service to change the records: each element holds what the adapter finds changed
    // against the listed record of the key (a default record when none is listed). The list
    // changes with the service's listChange.
    void requestChange(const QList<T>& records) {
        const QSharedPointer<JsonWriter> request = Requests::make("requestListChange");
        if (const QSharedPointer<JsonWriter> elements =
                request->addChild(QStringLiteral("elements"), JsonWriter::Array))
            for (const T& record : records)
                m_adapter->changesToJson(valueForKey(m_adapter->key(record)), record, elements);
        detail::sendListRequest(*m_multiplexer->pipe(), request, m_type, m_id);
    }
    // Asks the service to remove the element; the list changes with the service's listRemove.
    void requestRemove(const K& key) {
        const QSharedPointer<JsonWriter> request = Requests::make("requestListRemove");
        if (const QSharedPointer<JsonWriter> elements =
                request->addChild(QStringLiteral("elements"), JsonWriter::Array))
            if (const QSharedPointer<JsonWriter> element = elements->addChild(QString(), JsonWriter::Object))
                m_adapter->writeKey(key, element);
        detail::sendListRequest(*m_multiplexer->pipe(), request, m_type, m_id);
    }

    // After the pipe reconnected: asks again, showing the content meanwhile.
    void resynchronize() {
        m_assemblyMode = Elements;
        m_pendingElements.clear();
        for (auto it = m_cookieListeners.begin(); it != m_cookieListeners.end();)
            it = it.value().timer ? it + 1 : m_cookieListeners.erase(it);
        requestListAll();
        this->notifyObservers();
    }

    int assemblyMode() const { return m_assemblyMode; }

    // With true, once the whole list arrived, a listChange of an element the list does not hold
    // adds it as a listAdd would (for services that announce an element's arrival so).
    void setChangesAddUnheld(bool add) { m_changesAddUnheld = add; }

private:
    void listAll(iface::JsonReaderNode) override { prv_header(WholeList); }
    void listElements(iface::JsonReaderNode) override { prv_header(Elements); }

    void listChunk(iface::JsonReaderNode value) override {
        const Handle hold(this);
        if (!prv_wellFormed(value, "listChunk", detail::Last)) {
            m_pendingElements.clear();
            m_assemblyMode = Discard;
            return;
        }
        bool last = false;
        iface::JsonReaderAttribute(value, "last").read(last);
        const iface::JsonReaderNode elements = iface::JsonReaderAttribute(value, "elements").toNode();
        for (int i = 0, n = elements.length(); i < n; ++i)
            m_pendingElements.append(m_adapter->fromJson(iface::JsonReaderAttribute(elements, i), T()));
        if (!last) return;
        const QList<T> records = m_pendingElements;
        m_pendingElements.clear();
        if (m_assemblyMode == WholeList) {
            prv_applyWholeList(records);
        } else if (m_assemblyMode == Elements) {
            prv_applyElements(records);
        }
    }

    void listAdd(iface::JsonReaderNode value) override {
        const Handle hold(this);
        if (!prv_wellFormed(value, "listAdd", detail::Cookie)) return;
        QStringList keys;
        const iface::JsonReaderNode elements = iface::JsonReaderAttribute(value, "elements").toNode();
        for (int i = 0, n = elements.length(); i < n; ++i) {
            const iface::JsonReaderAttribute element(elements, i);
            const K key = m_adapter->keyFromJson(element);
            keys.append(detail::keyText(key));
            const int index = indexOfKey(key);
            const T record = m_adapter->fromJson(element, T());
            if (index < 0) {
                prv_append(record);
            } else {
                prv_replace(index, record);
            }
        }
        prv_runCookieListeners(value, keys);
    }

    void listChange(iface::JsonReaderNode value) override {
        const Handle hold(this);
        if (!prv_wellFormed(value, "listChange", 0)) return;
        const iface::JsonReaderNode elements = iface::JsonReaderAttribute(value, "elements").toNode();
        for (int i = 0, n = elements.length(); i < n; ++i) {
            const iface::JsonReaderAttribute element(elements, i);
            const K key = m_adapter->keyFromJson(element);
            const int index = indexOfKey(key);
            if (index < 0 && m_changesAddUnheld && !m_loading) {
                prv_append(m_adapter->fromJson(element, T()));
                continue;
            }
            if (index < 0) {
                PAV_LOG(2).space().quote()
                    << "List " << m_type << "/" << m_id << "Ignored attempt to update nonexistent element:  " << key;
                continue;
            }
            prv_replace(index, m_adapter->fromJson(element, this->m_items.at(index)));
        }
    }

    void listRemove(iface::JsonReaderNode value) override {
        const Handle hold(this);
        if (!prv_wellFormed(value, "listRemove", detail::Cookie)) return;
        QStringList keys;
        const iface::JsonReaderNode elements = iface::JsonReaderAttribute(value, "elements").toNode();
        for (int i = 0, n = elements.length(); i < n; ++i) {
            const K key = m_adapter->keyFromJson(iface::JsonReaderAttribute(elements, i));
            keys.append(detail::keyText(key));
            const int index = indexOfKey(key);
            if (index < 0 || index >= this->m_items.size()) continue;
            m_keyIndex.removing(key, index, this->m_items.size());
            this->removeAt(index);
        }
        prv_runCookieListeners(value, keys);
    }

    void prv_header(AssemblyMode mode) {
        m_assemblyMode = mode;
        m_pendingElements.clear();
    }

    bool prv_wellFormed(const iface::JsonReaderNode& value, const char* message, int members) const {
        return detail::wellFormed(value, members, "LiveList", m_type, m_id, message);
    }

    bool prv_applyWholeList(const QList<T>& records) {
        const bool wasLoading = m_loading;
        if (wasLoading) m_latency.stop();
        const bool changed = records != this->m_items;
        if (changed) {
            this->m_items = records;
            m_keyIndex.invalidate();
            this->notifyItemsChanged(iface::ObservableListBase::Mapper());
        }
        m_loading = false;
        if (wasLoading) this->notifyObservers();
        return changed;
    }

    void prv_applyElements(const QList<T>& records) {
        QSet<int> touched;
        bool anyChanged = false;
        for (const T& record : records) {
            const K key = m_adapter->key(record);
            const int index = indexOfKey(key);
            if (index < 0) {
                PAV_LOG(2).space().quote()
                    << "List " << m_type << "/" << m_id << "Ignored attempt to update nonexistent element: " << key;
                continue;
            }
            anyChanged = prv_replace(index, record) || anyChanged;
            touched.insert(index);
        }
        if (anyChanged) this->notifyItemsChanged(iface::ObservableListBase::Mapper(new ItemsReplacedMapper(touched)));
    }

    void prv_append(const T& record) {
        m_keyIndex.appended(m_adapter->key(record), this->m_items.size());
        this->append(record);
    }

    // Replaces in place, keeping the key index valid; false when the record equals the element.
    bool prv_replace(int index, const T& record) {
        if (index < 0 || index >= this->m_items.size()) return false;
        if (!m_keyIndex.stale())
            m_keyIndex.replaced(m_adapter->key(this->m_items.at(index)), m_adapter->key(record), index);
        return this->replace(index, record);
    }

    void prv_runCookieListeners(const iface::JsonReaderNode& value, const QStringList& keys) {
        QString cookie;
        iface::JsonReaderAttribute(value, "cookie").read(cookie);
        // An answer naming no element is not the one awaited: its listeners keep waiting.
        if (cookie.isEmpty() || keys.isEmpty()) return;
        const QList<CookieListener> listeners = m_cookieListeners.values(cookie);
        m_cookieListeners.remove(cookie);
        // values() answers the latest first: call them in the order they were added.
        for (int i = listeners.size() - 1; i >= 0; --i)
            if (listeners.at(i).callback) listeners.at(i).callback(keys);
    }

    void prv_dropListener(QTimer* timer) {
        for (auto it = m_cookieListeners.begin(); it != m_cookieListeners.end(); ++it)
            if (it.value().timer.data() == timer) {
                m_cookieListeners.erase(it);
                return;
            }
    }

    // The request leaves when the realm runs next, and not at all when the list is gone by then.
    void prv_post(const QSharedPointer<JsonWriter>& request) {
        iface::detail::postPriority(
            m_realm, this, [this, request] { detail::sendListRequest(*m_multiplexer->pipe(), request, m_type, m_id); });
    }

    QString m_type;
    QString m_id;
    Adapter m_adapter;
    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    QMultiMap<QString, CookieListener> m_cookieListeners;
    int m_assemblyMode = Elements;
    QList<T> m_pendingElements;
    detail::KeyIndex<K> m_keyIndex;
    bool m_loading = true;
    bool m_changesAddUnheld = false;
    LatencyDetector m_latency;
    QSharedPointer<iface::Realm> m_realm;
};

}  // namespace pav

#endif
