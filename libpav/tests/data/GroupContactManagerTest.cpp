// The people of the groups over a fed pipe: group contacts fetched in batches per turn with their
// loading states, the name and picture shown for a person, and the member lists shared while held.
#include "iface/ObservableMonitor.h"
#include "iface/ObservableTracker.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/JsonText.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupMemberJsonAdapter.h"
#include "pav/StatusManager.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace pav {
namespace {

const QString group = "tuqpim://group/1";
const QString defaultAvatar = "asset:///images/defaultAvatar.png";

QString member(int n) { return QStringLiteral("tuqpim://groupContact/1000000%1").arg(n); }
QString user(int n) { return QStringLiteral("pavpim://user/id/%1").arg(n); }

class GroupContactManagerTest : public ::testing::Test {
protected:
    // The elements of the requests for group contacts sent since the last call, one list each.
    QList<QStringList> contactRequests() {
        QList<QStringList> out;
        for (const QString& text : m_pipe.takeSent().filter("requestListElements")) {
            const QJsonObject body =
                QJsonDocument::fromJson(text.toUtf8()).object().value("requestListElements").toObject();
            if (body.value("type") != "groupContact") continue;
            EXPECT_FALSE(body.contains("id"));
            m_cookie = body.value("cookie").toString();
            QStringList uris;
            for (const QJsonValue& element : body.value("elements").toArray())
                uris << element.toObject().value("uri").toString();
            out << uris;
        }
        return out;
    }
    // The service's answer to the last request, with these contacts.
    void answer(const QStringList& elements) {
        m_pipe.deliver(QStringLiteral(R"({"listElements":{"type":"groupContact","cookie":"%1"}})").arg(m_cookie));
        m_pipe.deliver(QStringLiteral(R"({"listChunk":{"type":"groupContact","last":true,"elements":[%1]}})")
                           .arg(elements.join(',')));
    }
    static QString contact(const QString& uri, const QString& extra = QString()) {
        return QStringLiteral(R"({"uri":"%1","pin":"%2"%3})")
            .arg(uri, UserUriPin(uri), extra.isEmpty() ? QString() : "," + extra);
    }
    static QString UserUriPin(const QString& uri) { return uri.mid(QStringLiteral("tuqpim://groupContact/").size()); }
    void listMembers(const QString& elements) {
        m_pipe.deliver(R"({"listAll":{"type":"groupMember","id":")" + group + "\"}}");
        m_pipe.deliver(R"({"listChunk":{"type":"groupMember","id":")" + group + R"(","last":true,"elements":[)" +
                       elements + "]}}");
    }

    iface::testing::LogCapture m_log;
    test::ListPipe m_pipe;
    QSharedPointer<StatusManager> m_statuses{new StatusManager(m_pipe.lists)};
    QSharedPointer<GlobalsManager> m_globals{new GlobalsManager(m_pipe.lists, m_statuses)};
    QSharedPointer<ContactManager> m_contacts{new ContactManager(m_pipe.lists)};
    GroupContactManager m_manager{m_pipe.lists, m_contacts, m_globals};
    QString m_cookie;
};

TEST_F(GroupContactManagerTest, LookupsOfOneTurnGoInOneRequestAndEndLoadedOrUnavailable) {
    m_pipe.takeSent();
    const QSharedPointer<iface::ReadSet> held = iface::ObservableTracker::track([&] {
        for (int n : {1, 2, 3}) EXPECT_EQ(m_manager.groupContact(member(n)).uri(), "");
    });
    for (int n : {1, 2, 3}) EXPECT_EQ(m_manager.groupContactState(member(n)), GroupContactManager::Requested);
    EXPECT_EQ(contactRequests(), QList<QStringList>({{member(1), member(2), member(3)}}));
    answer({contact(member(1), R"("displayName":"Ann")"), contact(member(3))});
    EXPECT_EQ(m_manager.groupContactState(member(1)), GroupContactManager::Loaded);
    EXPECT_EQ(m_manager.groupContactState(member(2)), GroupContactManager::Unavailable);
    EXPECT_EQ(m_manager.groupContactState(member(3)), GroupContactManager::Loaded);
    EXPECT_EQ(m_manager.groupContact(member(1)).name(), "Ann");
    EXPECT_EQ(m_manager.groupContact(member(3)).name(), "10000003") << "the PIN stands in for the name";
    // A later addition of the missing one loads it.
    m_pipe.deliver(R"({"listAdd":{"type":"groupContact","elements":[)" + contact(member(2)) + "]}}");
    EXPECT_EQ(m_manager.groupContactState(member(2)), GroupContactManager::Loaded);
    EXPECT_EQ(contactRequests(), QList<QStringList>());
}

TEST_F(GroupContactManagerTest, ManyLookupsGoFiftyToARequest) {
    m_pipe.takeSent();
    QStringList uris;
    for (int n = 0; n < 120; ++n) uris << QStringLiteral("tuqpim://groupContact/2%1").arg(n, 7, 10, QChar('0'));
    const QSharedPointer<iface::ReadSet> held = iface::ObservableTracker::track([&] {
        for (const QString& uri : uris) m_manager.groupContact(uri);
    });
    QStringList asked;
    for (int expected : {50, 50, 20}) {
        const QList<QStringList> requests = contactRequests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests.at(0).size(), expected);
        asked += requests.at(0);
        answer({});
    }
    EXPECT_EQ(asked, uris);
    EXPECT_EQ(contactRequests(), QList<QStringList>());
    EXPECT_EQ(m_manager.groupContactState(uris.last()), GroupContactManager::Unavailable);
}

TEST_F(GroupContactManagerTest, TheEmptyUriAsksNothingButItsStateAsksForIt) {
    m_pipe.takeSent();
    const GroupContact empty = m_manager.groupContact("");
    EXPECT_TRUE(empty == GroupContact());
    EXPECT_TRUE(m_log.has("Attempting to retrieve empty group contact URI"));
    EXPECT_EQ(contactRequests(), QList<QStringList>());
    m_log.lines.clear();
    const QSharedPointer<iface::ReadSet> held =
        iface::ObservableTracker::track([&] { EXPECT_EQ(m_manager.groupContactState(""), 2); });
    EXPECT_EQ(contactRequests(), QList<QStringList>({{""}}));
    EXPECT_FALSE(m_log.has("Attempting"));
}

TEST_F(GroupContactManagerTest, TheNameShownPrefersTheOwnProfileThenTheUsersContacts) {
    // The own PIN and profile; users 1 and 3 are known, only user 1 is a contact.
    m_pipe.deliver(QStringLiteral(R"({"listAdd":{"type":"global","elements":[{"name":"localPin","value":"10000009"},)"
                                  R"({"name":"profile","value":{"uri":"%1","displayName":"Me"}}]}})")
                       .arg(user(9)));
    // The user's contacts are user 1; user 3 is known but no contact.
    const ContactManager::UriList::Handle contactUris = m_contacts->contactUris();
    QList<iface::ObservableValue<PinToUser>> pins;
    for (const char* pin : {"10000001", "10000002", "10000003"}) pins << m_contacts->userForPin(pin);
    m_pipe.deliver(
        QStringLiteral(R"({"listElements":{"type":"user","cookie":"%1"}})").arg(m_contacts->allContactsCookie()));
    m_pipe.deliver(QStringLiteral(R"({"listChunk":{"type":"user","last":true,"elements":[)"
                                  R"({"uri":"%1","displayName":"User 1"}]}})")
                       .arg(user(1)));
    m_pipe.deliver(
        QStringLiteral(R"({"listAdd":{"type":"user","elements":[{"uri":"%1","displayName":"User 3"}]}})").arg(user(3)));
    m_pipe.deliver(QStringLiteral(R"({"listAdd":{"type":"pinToUser","elements":[{"pin":"10000001","userUri":"%1"},)"
                                  R"({"pin":"10000002","userUri":"%2"},{"pin":"10000003","userUri":"%3"}]}})")
                       .arg(user(1), user(2), user(3)));
    m_pipe.deliver(R"({"listAdd":{"type":"groupContact","elements":[)" +
                   QStringList{contact(member(9), R"("displayName":"Group me")"),
                               contact(member(1), R"("displayName":"Group one")"),
                               contact(member(2), R"("displayName":"")")}
                       .join(',') +
                   "]}}");
    iface::testing::turnLoop();
    const struct {
        QString uri;
        QString shown;
        const char* why;
    } rows[] = {
        {member(9), "Me", "the own profile, whatever the groups service calls it"},
        {member(1), "User 1", "a contact of the user by the user's name for it"},
        {member(2), "10000002", "a group contact without a name by its PIN"},
        {member(3), "User 3", "a group contact not loaded yet by the user record"},
        {member(4), "10000004", "a group contact not loaded yet and no user known by its PIN"},
        {"pavpim://user/id/1", "", "no group contact URI"},
    };
    const QSharedPointer<iface::ReadSet> held = iface::ObservableTracker::track([&] {
        for (const auto& row : rows) EXPECT_EQ(m_manager.displayName(row.uri), row.shown) << row.why;
    });
}

TEST_F(GroupContactManagerTest, TheAvatarIsAnExistingLocalFileOrTheDefault) {
    QTemporaryDir dir;
    const QString picture = dir.filePath("p1.jpg");
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    m_pipe.deliver(R"({"listAdd":{"type":"groupContact","elements":[)" +
                   QStringList{contact(member(1), R"("avatar":")" + picture + "\""),
                               contact(member(2), R"("avatar":")" + dir.filePath("gone.jpg") + "\""),
                               contact(member(3), R"("avatar":")" + dir.path() + "\"")}
                       .join(',') +
                   "]}}");
    const struct {
        QString uri;
        QString avatar;
        const char* why;
    } rows[] = {
        {member(1), picture, "its file"},
        {member(2), defaultAvatar, "a file that is not there"},
        {member(3), defaultAvatar, "a folder is no picture"},
        {member(4), defaultAvatar, "not loaded"},
        {"", defaultAvatar, "no URI"},
    };
    const QSharedPointer<iface::ReadSet> held = iface::ObservableTracker::track([&] {
        for (const auto& row : rows) EXPECT_EQ(m_manager.avatar(row.uri), row.avatar) << row.why;
    });
    EXPECT_TRUE(m_log.has("uri (invalid) doesn't exist returning default avatar (" + defaultAvatar + ")."));
    EXPECT_EQ(m_manager.avatarPath(""), "invalid");
}

TEST_F(GroupContactManagerTest, MemberListsAreSharedWhileHeldAndAskedForAgainAfter) {
    m_pipe.takeSent();
    const QString ask = R"({"requestListAll":{"type":"groupMember","id":")" + group + "\"}}";
    {
        const GroupContactManager::MemberList::Handle members = m_manager.groupMembers(group);
        EXPECT_EQ(m_manager.groupMembers(group), members);
        EXPECT_FALSE(m_manager.isMember(member(1), group)) << "no members before the answer";
        EXPECT_EQ(m_pipe.takeSent(), QStringList{ask});
        listMembers(QStringList{R"({"uri":")" + member(1) + R"(","isAdmin":false})",
                                R"({"uri":")" + member(2) + R"(","isAdmin":true})",
                                R"({"uri":")" + member(1) + R"(","isAdmin":true})"}
                        .join(','));
        EXPECT_FALSE(m_manager.isAdmin(member(1), group)) << "the first entry decides";
        EXPECT_TRUE(m_manager.isAdmin(member(2), group));
        EXPECT_TRUE(m_manager.isMember(member(2), group));
        EXPECT_FALSE(m_manager.isMember(member(3), group));
        EXPECT_FALSE(m_manager.isAdmin(member(3), group));
    }
    const GroupContactManager::MemberList::Handle again = m_manager.groupMembers(group);
    EXPECT_FALSE(m_manager.isMember(member(2), group)) << "a new list, empty until answered";
    EXPECT_EQ(m_pipe.takeSent(), QStringList({ask}));
    const GroupContactManager::MemberList::Handle everyGroup = m_manager.groupMembers("");
    EXPECT_EQ(m_pipe.takeSent(), QStringList{R"({"requestListAll":{"type":"groupMember"}})"});
}

TEST_F(GroupContactManagerTest, MembershipReadersRunAgainWhenTheMembersArrive) {
    QList<bool> listed, admin;
    iface::ObservableMonitor monitor(
        [&] {
            listed << m_manager.isMember(member(2), group);
            admin << m_manager.isAdmin(member(2), group);
        },
        nullptr, QString(), false);
    monitor.evaluate();
    listMembers(R"({"uri":")" + member(2) + R"(","isAdmin":true})");
    iface::testing::turnLoop();
    EXPECT_EQ(listed, QList<bool>({false, true}));
    EXPECT_EQ(admin, QList<bool>({false, true}));
}

TEST_F(GroupContactManagerTest, MemberContactsFollowTheMembersAndTheirContacts) {
    const GroupContactManager::MemberContacts pairs = m_manager.groupMemberContacts(group);
    const GroupContactManager::Contacts contacts = m_manager.groupContacts(group);
    listMembers(R"({"uri":")" + member(1) + R"(","isAdmin":true},{"uri":")" + member(2) + "\"}");
    ASSERT_EQ(pairs.size(), 2);
    ASSERT_EQ(contacts.size(), 2);
    EXPECT_TRUE(pairs.at(0).member().isAdmin());
    EXPECT_EQ(pairs.at(0).contact().uri(), "") << "not loaded yet";
    EXPECT_EQ(contacts.at(1).uri(), "");
    m_pipe.deliver(R"({"listAdd":{"type":"groupContact","elements":[)" +
                   QStringList{contact(member(1), R"("displayName":"Ann")"), contact(member(2))}.join(',') + "]}}");
    iface::testing::turnLoop();
    EXPECT_EQ(pairs.at(0).contact().name(), "Ann");
    EXPECT_EQ(contacts.at(1).name(), "10000002");
    m_pipe.deliver(R"({"listChange":{"type":"groupContact","elements":[)" +
                   contact(member(2), R"("displayName":"Bo")") + "]}}");
    iface::testing::turnLoop();
    EXPECT_EQ(pairs.at(1).contact().name(), "Bo");
    EXPECT_EQ(contacts.at(1).name(), "Bo");
}

TEST(GroupContactTest, ContactsCompareByTheNameShown) {
    GroupContact unnamed;
    unnamed.editFields().pin = "10000001";
    GroupContact named = unnamed;
    named.setDisplayName("10000001");
    EXPECT_TRUE(unnamed == named) << "the PIN stands in for an empty name";
    named.setDisplayName("Ann");
    EXPECT_FALSE(unnamed == named);
    GroupContact pictured = unnamed;
    pictured.setAvatar("/a.jpg");
    EXPECT_FALSE(unnamed == pictured);
}

TEST(GroupMemberTest, AMemberIsReadKeyedAndWrittenByUriAndAdministratorFlag) {
    GroupMemberJsonAdapter adapter;
    const GroupMember left = adapter.fromJson(
        test::JsonText(R"({"uri":"tuqpim://groupContact/A1","isAdmin":true,"noLongerMember":true})").element(),
        GroupMember());
    EXPECT_EQ(left.uri(), "tuqpim://groupContact/A1");
    EXPECT_TRUE(left.isAdmin() && left.noLongerMember());
    EXPECT_EQ(adapter.key(left), "tuqpim://groupContact/A1") << "keys keep their case";
    // Absent members and other JSON types keep the fields.
    const GroupMember kept =
        adapter.fromJson(test::JsonText(R"({"isAdmin":"yes","noLongerMember":1})").element(), left);
    EXPECT_TRUE(kept.isAdmin() && kept.noLongerMember());
    GroupMember stays = left;
    stays.setNoLongerMember(false);
    EXPECT_TRUE(stays == left) << "leaving is no change of the member";
    EXPECT_EQ(hash_value(stays), hash_value(left));
    EXPECT_EQ(test::writtenObject([&](const QSharedPointer<JsonWriter>& w) { toJson(left, w); }),
              R"({"isAdmin":true,"uri":"tuqpim://groupContact/A1"})");
    GroupMember admin = left;
    admin.editFields().isAdmin = false;
    EXPECT_FALSE(admin == left);
}

}  // namespace
}  // namespace pav
