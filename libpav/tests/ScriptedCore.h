// Test helper: the messaging core played on a scripted PPS daemon. It keeps records by list type,
// answers the UI's list requests ("requestListAll", "requestListElements") from them, sends a
// change of a record the UI has already been given, and collects every other request the UI wrote.
#ifndef PAV_LIBPAV_TESTS_SCRIPTEDCORE_H
#define PAV_LIBPAV_TESTS_SCRIPTEDCORE_H

#include "iface/tests/support.h"
#include "jsonapi/tests/ScriptedDaemon.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace pav::test {

class ScriptedCore {
public:
    // The daemon must exist before the services are made; attach them afterwards.
    void attach(QSharedPointer<PAVServices> services) {
        m_services = std::move(services);
        m_core = m_daemon.connection(1);
        ASSERT_GE(m_core, 0);
    }

    // Stores the record under its key ("uri", else "id", else "name"); sent as a change (or an
    // addition) when the UI already has the list or asked for that record.
    void put(const QString& type, const QJsonObject& record) {
        const QString key = keyOf(record);
        const bool known = m_records[type].contains(key);
        m_records[type][key] = record;
        if (m_listed.contains(type) || m_fetched[type].contains(key))
            deliver(type, known ? "listChange" : "listAdd", {record});
    }

    // Answers the list requests written so far; every other request is kept for requests().
    void serve() {
        iface::testing::turnLoop();
        m_services->pavPipe()->requests().send(pav::Requests::make("testMarker", pav::JsonWriter::Null));
        for (std::string frame = m_daemon.read(m_core); !frame.empty(); frame = m_daemon.read(m_core)) {
            const QString json = QString::fromStdString(frame).section("json:", 1).trimmed();
            if (json.contains("testMarker")) {
                iface::testing::turnLoop();
                return;
            }
            prv_handle(json);
        }
        ADD_FAILURE() << "the marker never came";
    }

    // The requests other than list requests since the last call, in order, as compact JSON.
    QStringList requests() {
        serve();
        const QStringList sent = m_requests;
        m_requests.clear();
        return sent;
    }

    // Serves until the condition holds.
    bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(
            [&] {
                serve();
                return condition();
            },
            5000);
    }

    // Forgets the record of that key (its key's member alone, as the core names it) and tells the
    // UI it is gone, as the core does once it removed it.
    void remove(const QString& type, const QJsonObject& key) {
        m_records[type].remove(keyOf(key));
        deliver(type, "listRemove", {key});
    }

    bool deliverRaw(const QString& json) {
        return m_daemon.write(m_core, "@pav\nmsg::pav\ndat:json:" + json.toStdString() + "\n");
    }

private:
    static QString keyOf(const QJsonObject& record) {
        for (const char* name : {"uri", "conversationUri", "id", "name", "pin"})
            if (record.contains(name)) return record.value(name).toString();
        return QString();
    }
    static QString compact(const QJsonObject& object) {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    void deliver(const QString& type, const char* kind, const QList<QJsonObject>& records,
                 const QString& cookie = QString()) {
        QJsonArray elements;
        for (const QJsonObject& record : records) elements.append(record);
        QJsonObject body{{"type", type}, {"elements", elements}};
        if (!cookie.isEmpty()) body["cookie"] = cookie;
        EXPECT_TRUE(deliverRaw(compact({{kind, body}})));
    }
    void prv_answer(const QString& type, const char* kind, const QList<QJsonObject>& records, const QString& cookie) {
        QJsonObject head{{"type", type}};
        if (!cookie.isEmpty()) head["cookie"] = cookie;
        EXPECT_TRUE(deliverRaw(compact({{kind, head}})));
        QJsonArray elements;
        for (const QJsonObject& record : records) elements.append(record);
        EXPECT_TRUE(
            deliverRaw(compact({{"listChunk", QJsonObject{{"type", type}, {"elements", elements}, {"last", true}}}})));
    }
    void prv_handle(const QString& json) {
        const QJsonObject frame = QJsonDocument::fromJson(json.toUtf8()).object();
        const QString kind = frame.keys().value(0);
        const QJsonObject body = frame.value(kind).toObject();
        const QString type = body.value("type").toString();
        if (kind == "requestListAll") {
            m_listed.insert(type);
            prv_answer(type, "listAll", m_records.value(type).values(), QString());
        } else if (kind == "requestListElements") {
            QList<QJsonObject> found;
            for (const QJsonValue& asked : body.value("elements").toArray()) {
                const QString key = keyOf(asked.toObject());
                m_fetched[type].insert(key);
                if (m_records.value(type).contains(key)) found << m_records.value(type).value(key);
            }
            prv_answer(type, "listElements", found, body.value("cookie").toString());
        } else if (kind == "requestAllContacts") {
            // The user's contacts come as the records of the list "user".
            m_listed.insert("user");
            prv_answer("user", "listElements", m_records.value("user").values(), body.value("cookie").toString());
        } else if (!kind.startsWith("requestList") && !kind.startsWith("requestSparse") &&
                   !kind.startsWith("requestAll")) {
            m_requests << json;
        }
    }

    ScriptedDaemon m_daemon;
    QSharedPointer<PAVServices> m_services;
    int m_core = -1;
    QMap<QString, QMap<QString, QJsonObject>> m_records;
    QSet<QString> m_listed;
    QMap<QString, QSet<QString>> m_fetched;
    QStringList m_requests;
};

}  // namespace pav::test

#endif
