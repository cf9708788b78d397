// The contacts UI over the whole services bundle on a scripted PPS daemon playing the core: users,
// categories, their members and the ignore lists are delivered as the core's lists, and every
// request the UI wrote (list fetches aside) is read back as JSON.
#ifndef LIBPAV_TESTS_CONTACTSUISUPPORT_H
#define LIBPAV_TESTS_CONTACTSUISUPPORT_H

#include "TransferBubbleSupport.h"

#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QJsonArray>

namespace pavui::test {

class ContactsUiTest : public ScriptedCoreBubbleTest {
protected:
    // The groups pipe opens next to the core's, so that it is the daemon's second connection.
    void SetUp() override {
        ScriptedCoreBubbleTest::SetUp();
        groupsConnection();
    }
    void releaseHeld() override {
        m_categories.reset();
        m_members.clear();
        m_held.clear();
    }
    pav::ContactManager& contacts() { return *m_services->pavServices()->contactManager(); }

    // The requests since the last call, without the fetches of lists, in order.
    QStringList requests() { return prv_requests(m_core, m_services->pavServices()->pavPipe()); }
    // Every request since the last call, list fetches too.
    QStringList allRequests() { return prv_requests(m_core, m_services->pavServices()->pavPipe(), true); }
    // The same on the groups pipe.
    QStringList groupRequests() { return prv_requests(groupsConnection(), m_services->pavServices()->tuqPipe()); }
    // The groups pipe's connection, opened on first use.
    int groupsConnection() {
        if (m_groups < 0) {
            m_services->pavServices()->tuqPipe();
            m_groups = m_daemon.connection(2);
            EXPECT_GE(m_groups, 0);
        }
        return m_groups;
    }
    void deliverToGroups(const QString& json) {
        ASSERT_TRUE(m_daemon.write(groupsConnection(), "@tuq\nmsg::tuq-pps\ndat:json:" + json.toStdString() + "\n"));
    }

    static QJsonObject body(const QString& request) {
        const QJsonObject frame = QJsonDocument::fromJson(request.toUtf8()).object();
        return frame.value(frame.keys().value(0)).toObject();
    }
    static QString kind(const QString& request) {
        return QJsonDocument::fromJson(request.toUtf8()).object().keys().value(0);
    }

    // The all-contacts reply: these users are the contacts.
    void users(const QList<QJsonObject>& records) {
        QJsonArray elements;
        for (const QJsonObject& r : records) elements.append(r);
        deliver(QString(R"({"listElements":{"type":"user","cookie":"%1"}})").arg(contacts().allContactsCookie()));
        deliver(QString(R"({"listChunk":{"type":"user","elements":%1,"last":true}})").arg(compact(elements)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return contacts().allContactsCookie().isEmpty(); }, 5000));
        iface::testing::turnLoop();
    }
    static QJsonObject user(const QString& uri, const QString& name, const QString& pin) {
        return {{"uri", uri}, {"displayName", name}, {"pins", QJsonArray{pin}}};
    }
    void changeUser(const QJsonObject& record) {
        deliver(QString(R"({"listChange":{"type":"user","elements":[%1]}})").arg(compact(record)));
        iface::testing::turnLoop();
    }

    // The categories {id, name, canDelete}, as the whole list.
    void categories(const QList<QJsonObject>& records) {
        if (!m_categories) m_categories = contacts().categories();
        QJsonArray elements;
        for (const QJsonObject& r : records) elements.append(r);
        deliver(R"({"listAll":{"type":"category"}})");
        deliver(QString(R"({"listChunk":{"type":"category","elements":%1,"last":true}})").arg(compact(elements)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_categories->size() == records.size(); }, 5000));
        iface::testing::turnLoop();
    }
    static QJsonObject category(int id, const QString& name, bool canDelete = true) {
        return {{"id", id}, {"name", name}, {"canDelete", canDelete}};
    }
    void members(int id, const QStringList& uris) {
        if (!m_members.contains(id)) m_members[id] = contacts().categoryContents(id);
        QJsonArray elements;
        for (const QString& uri : uris) elements.append(QJsonObject{{"userUri", uri}});
        deliver(QString(R"({"listAll":{"type":"categoryContents","id":"%1"}})").arg(id));
        deliver(QString(R"({"listChunk":{"type":"categoryContents","id":"%1","elements":%2,"last":true}})")
                    .arg(id)
                    .arg(compact(elements)));
        const auto list = m_members[id];
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->size() == uris.size(); }, 5000));
        iface::testing::turnLoop();
    }
    void setDefaultCategory(int id) {
        m_services->pavServices()->globalsManager()->defaultCategory();
        deliver(QString(R"({"listAdd":{"type":"global","elements":[{"name":"defaultCategory","value":%1}]}})").arg(id));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_services->pavServices()->globalsManager()->defaultCategory() == id; }, 5000));
    }
    // A list of strings of the type, as the core sends it ({"uri": ...} elements).
    void uriList(const char* type, const QStringList& uris) {
        QJsonArray elements;
        for (const QString& uri : uris) elements.append(QJsonObject{{"uri", uri}});
        deliver(QString(R"({"listAll":{"type":"%1"}})").arg(type));
        deliver(QString(R"({"listChunk":{"type":"%1","elements":%2,"last":true}})").arg(type, compact(elements)));
        iface::testing::turnLoop();
    }
    // Keeps the handle (a live list lives while held).
    template <class H>
    void hold(const H& handle) {
        m_held << QExplicitlySharedDataPointer<iface::ObservableListBase>(handle.data());
    }

    static QString compact(const QJsonArray& a) {
        return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
    }
    static QString compact(const QJsonObject& o) {
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
    template <class T>
    static void click(QObject* root, const char* name) {
        auto* button = root->findChild<T*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    pav::ContactManager::CategoryList::Handle m_categories;
    QMap<int, pav::ContactManager::UriList::Handle> m_members;
    QList<QExplicitlySharedDataPointer<iface::ObservableListBase>> m_held;
    int m_groups = -1;

private:
    template <class Pipe>
    QStringList prv_requests(int connection, const Pipe& pipe, bool all = false) {
        iface::testing::turnLoop();
        pipe->requests().send(pav::Requests::make("testMarker", pav::JsonWriter::Null));
        QStringList sent;
        for (std::string frame = m_daemon.read(connection); !frame.empty(); frame = m_daemon.read(connection)) {
            const QString json = QString::fromStdString(frame).section("json:", 1).trimmed();
            if (json.contains("testMarker")) return sent;
            const QString kind = QJsonDocument::fromJson(json.toUtf8()).object().keys().value(0);
            if (all || (kind != "requestListAll" && kind != "requestListElements" && kind != "requestAllContacts" &&
                        !kind.startsWith("requestSparse")))
                sent << json;
        }
        ADD_FAILURE() << "the marker never came";
        return sent;
    }
};

}  // namespace pavui::test

#endif
