// A long, ordered service list (larger keys first, keys compared as text) of which the UI holds a
// window that grows page by page: the first page is asked for at creation, the next one when a
// reader reaches the last element, and every window the service sends is merged by its key range.
// T brings operator< (larger key first). UI thread only.
#ifndef PAV_SPARSELIST_H
#define PAV_SPARSELIST_H

#include "iface/BaseListImpl.h"
#include "iface/Realm.h"
#include "iface/detail/subscriptions.h"
#include "pav/JsonAdapter.h"
#include "pav/SparseApiMultiplexer.h"
#include "pav/detail/KeyIndex.h"
#include "pav/detail/ListSupport.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>

#include <algorithm>

namespace pav {

template <class T>
class SparseList : private SparseApiHandler, public iface::BaseListImpl<T> {
public:
    using Handle = QExplicitlySharedDataPointer<SparseList>;
    using Adapter = QSharedPointer<JsonAdapter<T, QString>>;

    static Handle create(const QSharedPointer<SparseApiMultiplexer>& multiplexer, const Adapter& adapter,
                         const QString& type, const QString& id) {
        return Handle(new SparseList(multiplexer, adapter, type, id));
    }

    SparseList(const QSharedPointer<SparseApiMultiplexer>& multiplexer, const Adapter& adapter, const QString& type,
               const QString& id)
        : m_type(type), m_id(id), m_adapter(adapter), m_multiplexer(multiplexer), m_realm(iface::Realm::getDefault()) {
        m_multiplexer->registerHandler(m_type, m_id, this);
        requestSparseElements(QString());
        m_multiplexer->pipe()->subscribe(this, QLatin1String(resynchMessage),
                                         [this](QObject*, const iface::JsonReaderAttribute&) { resynchronize(); });
    }
    ~SparseList() override {
        m_multiplexer->unregisterHandler(this);
        m_multiplexer->pipe()->unsubscribe(this);
    }

    QString className() const override { return QStringLiteral("SparseList"); }

    // Reading the last element (of two or more) asks for the next page, once until it came.
    T at(int index) const override {
        const int n = this->m_items.size();
        if (n > 1 && index >= n - 1 && !m_requestOutstanding)
            const_cast<SparseList*>(this)->requestSparseElements(m_adapter->key(this->m_items.at(n - 1)));
        return iface::BaseListImpl<T>::at(index);
    }

    int indexOfKey(const QString& key) {
        iface::ObservableTracker::noteRead(this);
        return m_keyIndex.find(key, this->m_items.size(),
                               [this](int i) { return m_adapter->key(this->m_items.at(i)); });
    }

    // The page below maxId (the first page when empty), sent once the realm runs.
    void requestSparseElements(const QString& maxId) {
        const QSharedPointer<JsonWriter> request = Requests::make("requestSparseElements");
        if (!maxId.isEmpty()) request->addAttribute(QStringLiteral("maxId"), maxId);
        iface::detail::postPriority(
            m_realm, this, [this, request] { detail::sendListRequest(*m_multiplexer->pipe(), request, m_type, m_id); });
        m_requestOutstanding = true;
    }
    void requestElements(const QString& maxId) { requestSparseElements(maxId); }

    void resynchronize() {
        m_pendingElements.clear();
        requestSparseElements(QString());
        this->notifyObservers();
    }

    bool isLoading() const { return m_requestOutstanding; }
    const QString& minId() const { return m_minId; }
    const QString& maxId() const { return m_maxId; }

private:
    void sparseElements(iface::JsonReaderNode value) override {
        m_minId.clear();
        m_maxId.clear();
        m_pendingElements.clear();
        if (!prv_wellFormed(value, "sparseElements", detail::Bounds)) return;
        iface::JsonReaderAttribute(value, "maxId").read(m_maxId);
        iface::JsonReaderAttribute(value, "minId").read(m_minId);
    }

    void sparseChange(iface::JsonReaderNode value) override {
        const Handle hold(this);
        if (!prv_wellFormed(value, "sparseChange", 0)) return;
        const iface::JsonReaderNode elements = iface::JsonReaderAttribute(value, "elements").toNode();
        for (int i = 0, n = elements.length(); i < n; ++i) {
            const iface::JsonReaderAttribute element(elements, i);
            const int index = indexOfKey(m_adapter->keyFromJson(element));
            if (index >= 0) prv_replace(index, m_adapter->fromJson(element, this->m_items.at(index)));
        }
    }

    void sparseChunk(iface::JsonReaderNode value) override {
        const Handle hold(this);
        if (!prv_wellFormed(value, "sparseChunk", detail::Last)) {
            // A broken window never merges: forget it until the next header.
            m_pendingElements.clear();
            m_minId.clear();
            m_maxId.clear();
            return;
        }
        const iface::JsonReaderNode elements = iface::JsonReaderAttribute(value, "elements").toNode();
        for (int i = 0, n = elements.length(); i < n; ++i)
            m_pendingElements.append(m_adapter->fromJson(iface::JsonReaderAttribute(elements, i), T()));
        bool last = false;
        iface::JsonReaderAttribute(value, "last").read(last);
        // Without bounds the window is empty: the end of the list, no more pages by reading.
        if (!last || (m_minId.isEmpty() && m_maxId.isEmpty())) return;
        QList<T> window = m_pendingElements;
        m_pendingElements.clear();
        std::stable_sort(window.begin(), window.end(), [](const T& a, const T& b) { return a < b; });
        prv_merge(window);
        m_requestOutstanding = false;
    }

    bool prv_wellFormed(const iface::JsonReaderNode& value, const char* message, int members) const {
        return detail::wellFormed(value, members, "SparseList", m_type, m_id, message);
    }

    // How many elements have a larger key: where the key is, or goes (the elements are in order).
    int prv_position(const QString& key) const {
        const auto at = std::partition_point(this->m_items.cbegin(), this->m_items.cend(),
                                             [&](const T& item) { return key < m_adapter->key(item); });
        return int(at - this->m_items.cbegin());
    }

    void prv_merge(const QList<T>& window) {
        if (this->m_items.isEmpty()) {
            prv_setItems(window);
            return;
        }
        if (m_minId == m_maxId && window.size() < 2) {
            prv_mergeOne(window);
            return;
        }
        if (m_maxId < m_minId) {
            detail::logMalformed("SparseList", m_type, m_id, "sparseChunk",
                                 QStringLiteral("minId above maxId, %1 element(s)").arg(window.size()));
            return;
        }
        // Held keys inside the range go, the window takes their place; keys outside stay.
        QSet<QString> windowKeys;
        for (const T& record : window) windowKeys.insert(m_adapter->key(record));
        QList<T> above;
        QList<T> below;
        for (const T& item : this->m_items) {
            const QString key = m_adapter->key(item);
            if (windowKeys.contains(key)) continue;
            if (m_maxId < key) {
                above.append(item);
            } else if (key < m_minId) {
                below.append(item);
            }
        }
        prv_setItems(above + window + below);
    }

    // A window of one key: the record is added or replaces the one held; no record removes it.
    void prv_mergeOne(const QList<T>& window) {
        const QString& key = m_minId;
        const int held = indexOfKey(key);
        if (window.isEmpty()) {
            if (held < 0) return;
            m_keyIndex.removing(key, held, this->m_items.size());
            this->removeAt(held);
            return;
        }
        if (held >= 0) {
            prv_replace(held, window.first());
            return;
        }
        const int position = prv_position(key);
        if (position == this->m_items.size()) {
            m_keyIndex.appended(m_adapter->key(window.first()), position);
            this->append(window.first());
            return;
        }
        if (position == 0)
            m_keyIndex.prepended(m_adapter->key(window.first()));
        else
            m_keyIndex.invalidate();
        this->m_items.insert(position, window.first());
        this->notifyItemAdded(position);
    }

    bool prv_replace(int index, const T& record) {
        if (!m_keyIndex.stale())
            m_keyIndex.replaced(m_adapter->key(this->m_items.at(index)), m_adapter->key(record), index);
        return this->replace(index, record);
    }

    // The whole content at once: one itemsChanged whose mapper follows each unchanged record to
    // its new position; true when anything changed.
    bool prv_setItems(const QList<T>& items) {
        QHash<QString, int> newByKey;
        for (int i = 0; i < items.size(); ++i) newByKey.insert(m_adapter->key(items.at(i)), i);
        QList<int> table;
        bool changed = items.size() != this->m_items.size();
        for (int i = 0; i < this->m_items.size(); ++i) {
            const T& old = this->m_items.at(i);
            const int to = newByKey.value(m_adapter->key(old), -1);
            const int kept = to >= 0 && items.at(to) == old ? to : -1;
            table.append(kept);
            changed = changed || kept != i;
        }
        if (!changed) return false;
        this->m_items = items;
        m_keyIndex.invalidate();
        this->notifyItemsChanged(iface::ObservableListBase::Mapper(new iface::PrecomputedMapper(table)));
        return true;
    }

    QString m_type;
    QString m_id;
    QString m_minId;
    QString m_maxId;
    Adapter m_adapter;
    QSharedPointer<SparseApiMultiplexer> m_multiplexer;
    QList<T> m_pendingElements;
    detail::KeyIndex<QString> m_keyIndex;
    bool m_requestOutstanding = true;
    QSharedPointer<iface::Realm> m_realm;
};

}  // namespace pav

#endif
