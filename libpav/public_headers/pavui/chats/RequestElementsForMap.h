// Asks the core once for the records of some keys of one of its lists and calls back when the whole
// answer is in: only the answer carrying this request's cookie is read, every other list message is
// ignored, and nothing is kept up to date. Records stay in the results by key. UI thread only.
#ifndef PAVUI_REQUESTELEMENTSFORMAP_H
#define PAVUI_REQUESTELEMENTSFORMAP_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonAdapter.h"
#include "pav/JsonPipe.h"
#include "pav/JsonWriter.h"
#include "pav/ListApiHandler.h"
#include "pav/ListApiMultiplexer.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <functional>

namespace pavui {

template <class K, class V>
class RequestElementsForMap : public pav::ListApiHandler {
public:
    using Adapter = QSharedPointer<pav::JsonAdapter<V, K>>;
    using Callback = std::function<void()>;

    RequestElementsForMap(QSharedPointer<pav::ListApiMultiplexer> multiplexer, Adapter adapter, const QString& listType,
                          const QString& listId)
        : m_listId(listId), m_listType(listType), m_adapter(std::move(adapter)), m_multiplexer(std::move(multiplexer)) {
        m_multiplexer->registerHandler(m_listType, m_listId, this);
    }
    ~RequestElementsForMap() override { m_multiplexer->unregisterHandler(this); }
    RequestElementsForMap(const RequestElementsForMap&) = delete;
    RequestElementsForMap& operator=(const RequestElementsForMap&) = delete;

    static QSharedPointer<RequestElementsForMap> create(QSharedPointer<pav::ListApiMultiplexer> multiplexer,
                                                        Adapter adapter, const QString& listType,
                                                        const QString& listId) {
        return QSharedPointer<RequestElementsForMap>(
            new RequestElementsForMap(std::move(multiplexer), std::move(adapter), listType, listId));
    }

    // The callback runs once after the answer's last chunk, unless the receiver is gone by then.
    void request(const K& key, QObject* receiver, Callback callback) {
        requestAll(QList<K>{key}, receiver, std::move(callback));
    }
    void requestAll(const QList<K>& keys, QObject* receiver, Callback callback) {
        m_receiver = receiver;
        m_callback = std::move(callback);
        m_armed = false;
        m_cookie = QUuid::createUuid().toString();
        prv_sendRequest(keys);
    }

    // A key without a record gives, and keeps, a default record.
    V& operator[](const K& key) { return m_results[key]; }
    const QMap<K, V>& results() const { return m_results; }
    const QString& cookie() const { return m_cookie; }

private:
    // Nothing is kept up to date: only the answer to this request is read.
    void listAdd(iface::JsonReaderNode) override {}
    void listAll(iface::JsonReaderNode) override {}
    void listChange(iface::JsonReaderNode) override {}

    void listElements(iface::JsonReaderNode value) override {
        QString cookie;
        iface::JsonReaderAttribute(value, "cookie").read(cookie);
        if (!m_cookie.isEmpty() && cookie == m_cookie) m_armed = true;
    }

    void listChunk(iface::JsonReaderNode value) override {
        bool last = false;
        iface::JsonReaderAttribute(value, "last").read(last);
        if (!m_armed) return;
        storeElements(iface::JsonReaderAttribute(value, "elements").toNode());
        if (!last) return;
        m_armed = false;
        // The callback may start a new request or drop this handler.
        const Callback callback = m_callback;
        if (m_receiver && callback) callback();
    }

    void listRemove(iface::JsonReaderNode) override {}

    virtual void storeElements(const iface::JsonReaderNode& elements) {
        for (int i = 0, n = elements.length(); i < n; ++i) {
            const V record = m_adapter->fromJson(iface::JsonReaderAttribute(elements, i), V());
            m_results.insert(m_adapter->key(record), record);
        }
    }

    void prv_sendRequest(const QList<K>& keys) {
        const QSharedPointer<pav::JsonWriter> request = pav::Requests::make("requestListElements");
        if (const QSharedPointer<pav::JsonWriter> elements =
                request->addChild(QStringLiteral("elements"), pav::JsonWriter::Array))
            for (const K& key : keys)
                if (const QSharedPointer<pav::JsonWriter> element =
                        elements->addChild(QString(), pav::JsonWriter::Object))
                    m_adapter->writeKey(key, element);
        request->addAttribute(QStringLiteral("type"), m_listType);
        if (!m_listId.isEmpty()) request->addAttribute(QStringLiteral("id"), m_listId);
        request->addAttribute(QStringLiteral("cookie"), m_cookie);
        m_multiplexer->pipe()->requests().send(request);
    }

    QString m_listId;
    QString m_listType;
    Adapter m_adapter;
    QSharedPointer<pav::ListApiMultiplexer> m_multiplexer;
    QString m_cookie;
    bool m_armed = false;
    QPointer<QObject> m_receiver;
    Callback m_callback;
    QMap<K, V> m_results;
};

}  // namespace pavui

#endif
