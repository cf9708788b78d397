// The social platform manager over a pipe that keeps what is sent: its requests and invitation
// answers as exact text, lookups by uri and gid, a box's entries newest first, contacts by
// application, and the relay of other programs' invocations with the picker's exchange.
#include "iface/ObservableMonitor.h"
#include "iface/ObservableTracker.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/ContactManager.h"
#include "pav/SocialPlatformManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace pav {
namespace {

using M = SocialPlatformManager;

const QString tpaListAll = R"({"requestListAll":{"type":"tpa"}})";

QString tpaElement(const QString& uri, const QString& gid, bool internal = false) {
    return QString(R"({"uri":"%1","gid":"%2","isInternal":%3,"appIcon":"i-%1"})")
        .arg(uri, gid, internal ? "true" : "false");
}

class SocialPlatformManagerTest : public ::testing::Test {
protected:
    SocialPlatformManagerTest() { m_pipe.takeSent(); }
    void deliverList(const char* type, const QStringList& elements) {
        m_pipe.deliver(QString(R"({"listAll":{"type":"%1"}})").arg(type));
        m_pipe.deliver(
            QString(R"({"listChunk":{"type":"%1","elements":[%2],"last":true}})").arg(type, elements.join(',')));
    }
    void deliverTpas() {
        deliverList("tpa", {tpaElement("tpa://a", "100"), tpaElement("tpa://b", "200", true),
                            tpaElement("tpa://c", "100", true)});
    }

    test::ListPipe m_pipe;
    QSharedPointer<ContactManager> m_contacts{new ContactManager(m_pipe.lists)};
    M m_manager{m_pipe.lists, m_contacts, QSharedPointer<PPSManager>()};
};

TEST_F(SocialPlatformManagerTest, TheApplicationsListIsAskedForAtConstruction) {
    test::ListPipe pipe;
    const QSharedPointer<ContactManager> contacts(new ContactManager(pipe.lists));
    pipe.takeSent();
    M manager(pipe.lists, contacts, {});
    EXPECT_EQ(pipe.takeSent(), QStringList({tpaListAll}));
    EXPECT_TRUE(manager.isTpaListLoading());
    M::DownloadInvitations::Handle held = manager.tpaDownloadInvitations();
    EXPECT_EQ(pipe.takeSent(), QStringList({R"({"requestListAll":{"type":"tpaDownloadInvitation"}})"}));
}

TEST_F(SocialPlatformManagerTest, RequestsGoOutAsExactText) {
    const M::ProfileBoxItems::Handle items = m_manager.allProfileBoxItems();
    const M::IgnoredUsers::Handle ignored = m_manager.platformIgnoredUsers();
    m_pipe.takeSent();
    ProfileBoxItem one, two;
    one.editFields().itemId = "i1";
    two.editFields().itemId = "i2";
    const struct {
        std::function<void()> call;
        const char* sent;
    } cases[] = {
        {[&] { m_manager.tagClicked("tpa://a"); }, R"({"tagClicked":{"tpaUri":"tpa://a"}})"},
        {[&] { m_manager.profileBoxClicked("b1"); }, R"({"profileBoxClicked":{"boxId":"b1"}})"},
        {[&] { m_manager.profileBoxItemClicked("i1"); }, R"({"profileBoxItemClicked":{"itemId":"i1"}})"},
        {[&] { m_manager.requestProfileBoxItems("u1"); }, R"({"requestProfileBoxItems":{"userUri":"u1"}})"},
        {[&] {
             m_manager.profileBoxItemsRead({one, two});
         },
         R"({"profileBoxItemsRead":{"ids":["i1","i2"]}})"},
        {[&] { m_manager.profileBoxItemsRead({}); }, R"({"profileBoxItemsRead":{"ids":[]}})"},
        {[&] { m_manager.requestTpaIcon("tpa://a", "7:1"); },
         R"({"requestTpaIcon":{"tpaUri":"tpa://a","streamId":"7:1"}})"},
        {[&] { m_manager.requestProfileBoxImage("i1", "7:2"); },
         R"({"requestProfileBoxImage":{"itemId":"i1","streamId":"7:2"}})"},
        {[&] { m_manager.markTpaDownloadInvitationRead("d1"); },
         R"({"requestListChange":{"type":"tpaDownloadInvitation","elements":[{"id":"d1","read":true}]}})"},
        {[&] { m_manager.removeProfileBoxItem("i1"); },
         R"({"requestListRemove":{"elements":[{"itemId":"i1"}],"type":"profileBoxItem"}})"},
        {[&] { m_manager.unignorePlatformUser("u1"); },
         R"({"requestListRemove":{"elements":[{"uri":"u1"}],"type":"platformIgnoredUsers"}})"},
        {[&] { m_manager.contactPickerChoiceSelected(true, "tpa://a", {}, ""); },
         R"({"contactPickerChoiceSelected":{"cancelled":true,"tpaUri":"tpa://a","customMessage":""}})"},
        {[&] {
             m_manager.contactPickerChoiceSelected(false, "tpa://a", {"x", "y"}, "hi");
         },
         R"({"contactPickerChoiceSelected":{"tpaUri":"tpa://a","customMessage":"hi","choices":["x","y"]}})"},
    };
    for (const auto& c : cases) {
        c.call();
        EXPECT_EQ(m_pipe.takeSent(), QStringList({c.sent}));
    }
}

TEST_F(SocialPlatformManagerTest, AnswersToInvitationsWriteOnlyTheFlagsThatApply) {
    const struct {
        int response;
        const char* sent;
    } joins[] = {
        {M::JoinAccept, R"({"tpaJoinAccept":{"id":"j"}})"},
        {M::JoinDecline, R"({"tpaJoinDecline":{"id":"j"}})"},
        {M::JoinDeclineIgnoreContact, R"({"tpaJoinDecline":{"id":"j","ignoreContact":true}})"},
        {M::JoinDeclineIgnoreApp, R"({"tpaJoinDecline":{"id":"j","ignoreApplication":true}})"},
        {4, nullptr},
        {-1, nullptr},
    };
    for (const auto& c : joins) {
        m_manager.respondToJoinInvitation("j", M::JoinResponse(c.response));
        EXPECT_EQ(m_pipe.takeSent(), c.sent ? QStringList({c.sent}) : QStringList()) << c.response;
    }
    TpaDownloadInvitation invitation("tpa://a", "new", "d", "u", "5", false);
    const struct {
        int response;
        const char* sent;
    } downloads[] = {
        {M::DownloadAccept, R"({"tpaDownloadAccept":{"id":"d"}})"},
        {M::DownloadDecline, R"({"tpaDownloadDecline":{"id":"d"}})"},
        {M::DownloadDeclineIgnoreContact, R"({"tpaDownloadDecline":{"id":"d","ignoreContact":true}})"},
        {M::DownloadDeclineIgnoreApp, R"({"tpaDownloadDecline":{"id":"d","ignoreApplication":true}})"},
        {M::DownloadDeclineIgnoreContactAndApp,
         R"({"tpaDownloadDecline":{"id":"d","ignoreApplication":true,"ignoreContact":true}})"},
        {5, nullptr},
    };
    for (const auto& c : downloads) {
        m_manager.respondToDownloadInvitation(invitation, M::DownloadResponse(c.response));
        EXPECT_EQ(m_pipe.takeSent(), c.sent ? QStringList({c.sent}) : QStringList()) << c.response;
    }
}

TEST_F(SocialPlatformManagerTest, LookupsByUriAndGidTakeTheFirstMatch) {
    EXPECT_EQ(m_manager.tpa("tpa://a"), Tpa());
    QSharedPointer<iface::ReadSet> reads = iface::ObservableTracker::track([&] { m_manager.tpa(""); });
    EXPECT_TRUE(!reads || reads->isEmpty());
    deliverTpas();
    EXPECT_EQ(m_manager.tpa("tpa://b").gid(), "200");
    EXPECT_EQ(m_manager.tpa("TPA://B"), Tpa());
    EXPECT_EQ(m_manager.tpaUriForGid("100"), "tpa://a");
    EXPECT_EQ(m_manager.tpaUriForGid("10"), "");
    EXPECT_EQ(m_manager.gidToTpaMap().get("100").uri(), "tpa://a");
    EXPECT_FALSE(m_manager.isInternalTpa("100"));
    EXPECT_TRUE(m_manager.isInternalTpa("200"));
    EXPECT_FALSE(m_manager.isInternalTpa("300"));
    reads = iface::ObservableTracker::track([&] { m_manager.gidToTpaMap().get(""); });
    ASSERT_TRUE(reads);
    EXPECT_EQ(reads->size(), 1);  // the map itself, not the list

    QList<QString> seen;
    auto monitor =
        iface::ObservableMonitor::createShared([&] { seen << m_manager.gidToTpaMap().get("100").uri(); }, "gid", true);
    iface::testing::turnLoop();
    m_pipe.deliver(R"({"listRemove":{"type":"tpa","elements":[{"uri":"tpa://a"}]}})");
    iface::testing::turnLoop();
    EXPECT_EQ(seen.last(), "tpa://c");
}

TEST_F(SocialPlatformManagerTest, ABoxShowsItsEntriesNewestTextFirstAndFollowsMoves) {
    const M::ItemView empty = m_manager.profileBoxItems("");
    const M::ItemView a = m_manager.profileBoxItems("A");
    const M::ItemView b = m_manager.profileBoxItems("B");
    deliverList("profileBoxItem", {R"({"itemId":"1","parentBoxId":"A","timestamp":"99"})",
                                   R"({"itemId":"2","parentBoxId":"A","timestamp":"100"})",
                                   R"({"itemId":"3","parentBoxId":"B","timestamp":"5"})"});
    iface::testing::turnLoop();
    const auto ids = [](const M::ItemView& view) {
        QStringList out;
        for (int i = 0; i < view.size(); ++i) out << view.at(i).itemId();
        return out;
    };
    EXPECT_EQ(ids(a), QStringList({"1", "2"}));
    EXPECT_EQ(ids(b), QStringList({"3"}));
    EXPECT_EQ(empty.size(), 0);
    EXPECT_EQ(a->className(),
              "LiveList(profileBoxItem, size=3) -> CachedObservableList(size=3) -> FilteredList -> SortedList");
    m_pipe.deliver(R"({"listChange":{"type":"profileBoxItem","elements":[{"itemId":"1","parentBoxId":"B"}]}})");
    iface::testing::turnLoop();
    EXPECT_EQ(ids(a), QStringList({"2"}));
    EXPECT_EQ(ids(b), QStringList({"1", "3"}));
    EXPECT_EQ(m_manager.profileBoxItem("1").parentBoxId(), "B");
    EXPECT_EQ(empty.size(), 0);
}

TEST_F(SocialPlatformManagerTest, ContactsByApplicationMatchItsUriNotItsGid) {
    deliverTpas();
    const M::Contacts with = m_manager.getContactsForGid("200", false);
    const M::Contacts without = m_manager.getContactsForGid("200", true);
    const M::Contacts none = m_manager.getContactsForGid("999", false);
    const QString cookie = m_contacts->allContactsCookie();
    ASSERT_FALSE(cookie.isEmpty());
    m_pipe.deliver(QString(R"({"listElements":{"type":"user","cookie":"%1"}})").arg(cookie));
    m_pipe.deliver(R"({"listChunk":{"type":"user","elements":[)"
                   R"({"uri":"u1","installedApps":["tpa://b"]},{"uri":"u2","installedApps":["200"]},)"
                   R"({"uri":"u3","installedApps":[]}],"last":true}})");
    iface::testing::turnLoop();
    const auto uris = [](const M::Contacts& list) {
        QStringList out;
        for (int i = 0; i < list.size(); ++i) out << list.at(i).uri();
        return out;
    };
    EXPECT_EQ(uris(with), QStringList({"u1"}));
    EXPECT_EQ(uris(without), QStringList({"u2", "u3"}));
    EXPECT_EQ(uris(none), QStringList());
}

class RelayTest : public SocialPlatformManagerTest {
protected:
    void picker(const QString& gid, const QString& data) {
        m_manager.requestPicker(gid, "App", data, [this](bool success, PickerCriteria criteria) {
            m_answers << QString("%1 %2 %3%4%5")
                             .arg(success)
                             .arg(criteria.gid)
                             .arg(criteria.invert)
                             .arg(criteria.multiselect)
                             .arg(criteria.removeBlockedContacts);
        });
    }
    QStringList m_answers;
};

TEST_F(RelayTest, ThePickerWaitsForTheApplicationsAndTakesTheLastGid) {
    picker("100", R"({"contactPicker":{"payload":{"DownloadContactPicker":{},"JoinContactPicker":{"cookie":"c"}}}})");
    picker("200", R"({"contactPicker":{"payload":{"JoinContactPicker":{"connectionId":"k","message":"m"}}}})");
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
    deliverTpas();
    EXPECT_EQ(
        m_pipe.takeSent(),
        QStringList(
            {R"({"requestPicker":{"tpaUri":"tpa://b","payload":{"DownloadContactPicker":{}}}})",
             R"({"requestPicker":{"tpaUri":"tpa://b","payload":{"JoinContactPicker":{"connectionId":"k","message":"m"}}}})"}));
    picker("100", R"({"contactPicker":{"tpaUri":"tpa://b","payload":{}}})");
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestPicker":{"tpaUri":"tpa://a","payload":{}}})"}));

    m_pipe.deliver(R"({"requestPickerResponse":{"success":true,"tpaUri":"tpa://b"}})");
    m_pipe.deliver(
        R"({"requestPickerResponse":{"success":true,"tpaUri":"tpa://b","filteringCriteria":{"invert":true,"removeBlockedContacts":true}}})");
    m_pipe.deliver(
        R"({"requestPickerResponse":{"success":"yes","tpaUri":"tpa://x","filteringCriteria":{"multiselect":true}}})");
    EXPECT_EQ(m_answers, QStringList({"1  000", "1 200 101", "0  010"}));
}

TEST_F(RelayTest, InvocationsReachOnlyTheirHandlers) {
    QStringList calls;
    const auto compose = [&](QString& e, QString& d, QString& m) { calls << "compose " + e + "|" + d + "|" + m; };
    const auto chat = [&](const QString& e) { calls << "chat " + e; };
    m_manager.invokeComposeSheet(R"({"contactInvitation":{"ecoid":"e1","display_name":"D","invite_msg":"hi"}})",
                                 compose);
    m_manager.invokeContactChat(R"({"contactChat":{"ecoid":"e2"}})", chat);
    m_manager.invokeContactChat(R"({"contactInvitation":{"ecoid":"e3"}})", chat);
    EXPECT_EQ(calls, QStringList({"compose e1|D|hi", "chat e2", "compose e3||"}));
    calls.clear();
    const char* const dropped[] = {
        R"({"requestPickerResponse":{"success":true}})",
        R"({"listAll":{"type":"tpa"}})",
        R"({"listChunk":{"type":"tpa","elements":[{"uri":"forged","gid":"1","isInternal":true}],"last":true}})",
        R"({"contactChat":{"ecoid":"x"},"contactInvitation":{}})",
        R"(["contactChat"])",
        R"(not json)",
        R"({"__RESYNCH__":{}})",
    };
    for (const char* data : dropped) m_manager.invokeContactChat(data, chat);
    EXPECT_EQ(calls, QStringList());
    EXPECT_EQ(m_answers, QStringList());
    EXPECT_EQ(m_manager.tpas()->size(), 0);
    EXPECT_TRUE(m_manager.isTpaListLoading());
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
}

TEST_F(RelayTest, AHandlerWithoutCallbackCallsNothing) {
    test::ListPipe pipe;
    M manager(pipe.lists, QSharedPointer<ContactManager>(new ContactManager(pipe.lists)), {});
    const iface::testing::LogCapture log;
    pipe.deliver(R"({"requestPickerResponse":{"success":true}})");
    manager.invokeContactChat(R"({"contactInvitation":{"ecoid":"e3"}})", {});
    manager.invokeContactChat(R"({"contactChat":{"ecoid":"e4"}})", {});
    // Each handler found no callback to call and said so, once.
    EXPECT_EQ(log.count("requestPickerResponse without a picker callback"), 1);
    EXPECT_EQ(log.count("contactInvitation without a callback"), 1);
    EXPECT_EQ(log.count("contactChat without a callback"), 1);
}

}  // namespace
}  // namespace pav
