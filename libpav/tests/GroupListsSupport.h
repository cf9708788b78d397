// Shared by the shared-list page tests: the whole services bundle over a scripted groups service
// (its "tuq" pipe played by a PPS daemon in the test), the service's lists it answers with, and
// the requests the UI wrote.
#ifndef LIBPAV_TESTS_GROUPLISTSSUPPORT_H
#define LIBPAV_TESTS_GROUPLISTSSUPPORT_H

#include "AssetDir.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ScriptedDaemon.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupList.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "pav/UserUri.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPair>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace pavtest {

const QString listsGroupUri = QStringLiteral("tuqpim://group/1");
const QString choresUri = QStringLiteral("tuqpim://groupList/1");

inline pav::GroupList groupList(const QString& uri, const QString& name) {
    pav::GroupList l;
    l.editFields().uri = uri;
    l.editFields().name = name;
    return l;
}

inline QJsonObject itemJson(const char* id, const char* name, const char* category = "", const char* assignee = "",
                            const char* status = "Pending", bool deleted = false) {
    return QJsonObject{{"itemId", id},         {"itemName", name},          {"status", status},
                       {"priority", "Normal"}, {"category", category},      {"assignedToString", assignee},
                       {"isDeleted", deleted}, {"assignedToContactUri", ""}};
}

class GroupListsFixture : public ::testing::Test {
protected:
    using Request = QPair<QString, QJsonObject>;

    static void SetUpTestSuite() { pavui::LocaleManager::instance(); }
    void SetUp() override {
        m_services = pavui::AllServices::create();
        // The groups pipe is the connection it opens now.
        m_services->pavServices()->tuqPipe();
        ASSERT_NE(m_daemon.lastPath().find("wmgroups"), std::string::npos) << m_daemon.lastPath();
        m_tuq = m_daemon.connection(std::size_t(m_daemon.opens()));
        m_lists = m_services->groupManager()->groupListsManager();
        ASSERT_GE(m_tuq, 0);
        m_items = m_lists->listItems(choresUri);
        m_groupLists = m_lists->groupLists(listsGroupUri);
        sent();
    }
    void TearDown() override {
        tearDownUi();
        settle();
        m_items.reset();
        m_groupLists.reset();
        m_lists.reset();
        m_services.reset();
        iface::testing::turnLoop();
    }
    // The test's pages and sheets go here, before the services.
    virtual void tearDownUi() {}

    static void settle() {
        iface::testing::turnLoop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        iface::testing::turnLoop();
    }

    void deliver(const QString& json) {
        ASSERT_TRUE(m_daemon.write(m_tuq, "@tuq\nmsg::tuq-pps\ndat:json:" + json.toStdString() + "\n"));
    }
    static QString compact(const QJsonArray& elements) {
        return QString::fromUtf8(QJsonDocument(elements).toJson(QJsonDocument::Compact));
    }
    // The service's whole list of the type under the id.
    void listAll(const char* type, const QString& id, const QJsonArray& elements) {
        const QString head = QString(R"("type":"%1","id":"%2")").arg(type, id);
        deliver("{\"listAll\":{" + head + "}}");
        deliver("{\"listChunk\":{" + head + ",\"last\":true,\"elements\":" + compact(elements) + "}}");
    }
    void listChange(const char* type, const QString& id, const QJsonArray& elements) {
        deliver(QString(R"({"listChange":{"type":"%1","id":"%2","elements":)").arg(type, id) + compact(elements) +
                "}}");
    }
    void listAdd(const char* type, const QString& id, const QJsonArray& elements) {
        deliver(QString(R"({"listAdd":{"type":"%1","id":"%2","elements":)").arg(type, id) + compact(elements) + "}}");
    }
    void listItems(const QJsonArray& elements) {
        listAll("groupListItem", choresUri, elements);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_items->size() == elements.size() && !m_items->isLoading(); }, 5000));
    }
    void listGroupLists(const QJsonArray& elements) {
        listAll("groupList", listsGroupUri, elements);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_groupLists->live().size() == elements.size(); }, 5000));
        iface::testing::turnLoop();
    }
    // What the UI wrote to the groups service since the last call, without list requests.
    QList<Request> sent() {
        iface::testing::turnLoop();
        m_services->pavServices()->tuqPipe()->requests().send(pav::Requests::make("testMarker", pav::JsonWriter::Null));
        QList<Request> out;
        for (std::string frame = m_daemon.read(m_tuq); !frame.empty(); frame = m_daemon.read(m_tuq)) {
            const QString line = QString::fromStdString(frame);
            if (line.contains("testMarker")) return out;
            const QJsonObject request = QJsonDocument::fromJson(line.section("json:", 1).trimmed().toUtf8()).object();
            if (request.isEmpty()) continue;
            const QString kind = request.keys().first();
            if (kind.startsWith("request") || kind == "listAll") continue;
            out << qMakePair(kind, request.value(kind).toObject());
        }
        ADD_FAILURE() << "the marker never came";
        return out;
    }
    QStringList sentKinds() {
        QStringList kinds;
        for (const Request& request : sent()) kinds << request.first;
        return kinds;
    }
    QString ownUri() { return pav::UserUri::groupContactUri(m_services->pavServices()->globalsManager()->localPin()); }

    pav::test::TemporaryHome m_home;
    pav::test::ScriptedDaemon m_daemon;
    const pav::test::AssetDir m_assets{"libpav/assets"};
    QSharedPointer<pavui::AllServices> m_services;
    QSharedPointer<pav::GroupListsManager> m_lists;
    pav::GroupListsManager::ItemList::Handle m_items;
    pav::GroupListsManager::ListView::Handle m_groupLists;
    pavui::SpActivityContext m_activity{new pavui::ActivityContext};
    int m_tuq = -1;
};

}  // namespace pavtest

#endif
