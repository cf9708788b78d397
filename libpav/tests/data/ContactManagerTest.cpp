// The contact manager over a multiplexer whose pipe keeps what is sent: the all-contacts cycle with
// foreign and late replies, a resynchronisation and a reply that never comes; look-ups held and
// released; the contact, category and PIN requests on the wire.
#include "iface/ObservableTracker.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/ContactManager.h"
#include "pav/RandomUtil.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace pav {
namespace {

QString uri(int n) { return QStringLiteral("pavpim://user/id/%1").arg(n); }

// The "user" elements of the contacts, the n-th named "User n".
QString users(const QList<int>& ids) {
    QStringList elements;
    for (int id : ids)
        elements << QStringLiteral(R"({"uri":"%1","displayName":"User %2","pins":["2a3b%2"],"ecoid":"eco%2"})")
                        .arg(uri(id))
                        .arg(id);
    return elements.join(',');
}

class ContactManagerTest : public ::testing::Test {
protected:
    ~ContactManagerTest() override { RandomUtil::setSource({}); }

    // The all-contacts reply in two chunks.
    void reply(const QString& cookie, const QList<int>& first, const QList<int>& second) {
        m_pipe.deliver(QStringLiteral(R"({"listElements":{"type":"user","cookie":"%1"}})").arg(cookie));
        m_pipe.deliver(QStringLiteral(R"({"listChunk":{"type":"user","elements":[%1]}})").arg(users(first)));
        m_pipe.deliver(
            QStringLiteral(R"({"listChunk":{"type":"user","elements":[%1],"last":true}})").arg(users(second)));
    }
    QString cookie() const { return m_manager.allContactsCookie(); }
    // The manager's first message, and its cookie.
    QString sentCookie() {
        const QStringList sent = m_pipe.takeSent();
        EXPECT_EQ(sent.size(), 1);
        const QString text = sent.value(0);
        EXPECT_TRUE(text.startsWith(R"({"requestAllContacts":{"cookie":")")) << text.toStdString();
        return text.section('"', 5, 5);
    }
    // Reads that stay watched until the test ends, as a page's would.
    template <class F>
    auto watched(F read) -> decltype(read()) {
        decltype(read()) result;
        m_reads << iface::ObservableTracker::track([&] { result = read(); });
        return result;
    }

    test::ListPipe m_pipe;
    ContactManager m_manager{m_pipe.lists};
    QList<QSharedPointer<iface::ReadSet>> m_reads;
};

TEST_F(ContactManagerTest, TheAllContactsReplyFillsWhatPagesAskedForMeanwhile) {
    const QString sent = sentCookie();
    EXPECT_EQ(sent, cookie());
    EXPECT_FALSE(sent.isEmpty());
    EXPECT_EQ(m_manager.contact(QString()), Contact());
    EXPECT_EQ(m_manager.contactLoadState(QString()), 1);
    const ContactManager::Contacts contacts = m_manager.contacts();
    EXPECT_EQ(watched([&] { return m_manager.contactsLoading(); }), true);
    EXPECT_EQ(watched([&] { return m_manager.ecoIdPresence("eco1"); }), 2);
    const Contact before = watched([&] { return m_manager.contact(uri(1)); });
    EXPECT_TRUE(before.isPlaceholder());
    EXPECT_EQ(before.uri(), uri(1));
    EXPECT_EQ(watched([&] { return m_manager.contactLoadState(uri(9)); }), 2);
    EXPECT_EQ(watched([&] { return m_manager.contactPresence(uri(1)); }), 2);
    // Held while the reply is pending; the contact list waits for the reply, asking nothing.
    EXPECT_EQ(m_pipe.takeSent(), QStringList());

    int changes = 0;
    QObject::connect(contacts.data(), &iface::ObservableListBase::itemsChanged, [&changes] { ++changes; });
    reply(sent, {1, 2}, {3});
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(contacts.size(), 3);
    EXPECT_EQ(contacts.at(2).name(), "User 3");
    EXPECT_FALSE(contacts.at(0).isPlaceholder());
    EXPECT_EQ(m_manager.contact(uri(1)).pin(), "2a3b1");
    EXPECT_EQ(m_manager.contactPresence(uri(2)), 0);
    EXPECT_EQ(m_manager.contactPresence(uri(9)), 1);
    EXPECT_EQ(cookie(), QString());
    // Only the URI the reply did not fill is asked for; the cookie is known once the request went out.
    const std::string askedForNine = m_pipe.takeSent().join('\n').toStdString();
    EXPECT_EQ(askedForNine,
              QStringLiteral(R"({"requestListElements":{"cookie":"%1","elements":[{"uri":"%2"}],"type":"user"}})")
                  .arg(m_manager.users().cookie(), uri(9))
                  .toStdString());
    EXPECT_NE(m_manager.users().cookie(), sent);
    m_pipe.deliver(QStringLiteral(R"({"listElements":{"type":"user","cookie":"%1"}})").arg(m_manager.users().cookie()));
    m_pipe.deliver(R"({"listChunk":{"type":"user","elements":[],"last":true}})");
    EXPECT_EQ(m_manager.contactLoadState(uri(9)), 1);
    EXPECT_TRUE(m_manager.contact(uri(9)).isPlaceholder());

    EXPECT_FALSE(m_manager.contactsLoading());
    EXPECT_EQ(m_manager.userUriForEcoId("eco2"), uri(2));
    EXPECT_EQ(m_manager.ecoIdPresence("eco2"), 0);
    EXPECT_EQ(m_manager.ecoIdPresence("eco7"), 1);
    // Latched: a later placeholder in the list does not bring loading back; a watched account id
    // waits for it and gets its answer once it is filled.
    EXPECT_EQ(watched([&] { return m_manager.ecoIdPresence("eco7"); }), 1);
    m_pipe.deliver(QStringLiteral(R"({"listAdd":{"type":"contact","elements":[{"uri":"%1"}]}})").arg(uri(4)));
    EXPECT_TRUE(contacts.at(3).isPlaceholder());
    EXPECT_FALSE(m_manager.contactsLoading());
    EXPECT_EQ(m_manager.ecoIdPresence("eco7"), 2);
    EXPECT_EQ(m_pipe.takeSent().size(), 1);
    m_pipe.deliver(QStringLiteral(R"({"listElements":{"type":"user","cookie":"%1"}})").arg(m_manager.users().cookie()));
    m_pipe.deliver(QStringLiteral(R"({"listChunk":{"type":"user","elements":[%1],"last":true}})").arg(users({4})));
    EXPECT_EQ(contacts.at(3).name(), "User 4");
    EXPECT_EQ(m_manager.ecoIdPresence("eco7"), 1);
    EXPECT_EQ(m_manager.userUriForEcoId("eco4"), uri(4));
}

TEST_F(ContactManagerTest, ForeignCookiesAndAListAllWhileCollectingLeaveTheCyclePending) {
    const QString sent = sentCookie();
    const ContactManager::Contacts contacts = m_manager.contacts();
    // The reply to somebody else's request, then a listAll in the middle of ours.
    reply("foreign", {1}, {2});
    m_pipe.deliver(QStringLiteral(R"({"listElements":{"type":"user","cookie":"%1"}})").arg(sent));
    m_pipe.deliver(QStringLiteral(R"({"listChunk":{"type":"user","elements":[%1]}})").arg(users({1})));
    m_pipe.deliver(R"({"listAll":{"type":"user"}})");
    m_pipe.deliver(QStringLiteral(R"({"listChunk":{"type":"user","elements":[%1],"last":true}})").arg(users({2})));
    EXPECT_EQ(contacts.size(), 0);
    EXPECT_EQ(cookie(), sent);
    EXPECT_TRUE(m_manager.contactUris()->isLoading());
    // A new listElements with the cookie starts over.
    reply(sent, {}, {5});
    EXPECT_EQ(contacts.size(), 1);
    EXPECT_EQ(cookie(), QString());
}

TEST_F(ContactManagerTest, AResynchronisationOrNoReplyEndsTheCycleAndTheListsAskForThemselves) {
    struct Case {
        const char* what;
        std::function<void(ContactManager&, test::ListPipe&)> end;
    };
    const Case cases[] = {
        {"resynchronised", [](ContactManager&, test::ListPipe& pipe) { pipe.resynch(); }},
        {"no reply in time", [](ContactManager& manager, test::ListPipe&) { manager.allContactsOverdue(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ListPipe pipe;
        ContactManager manager(pipe.lists);
        const QString sent = pipe.takeSent().value(0).section('"', 5, 5);
        const ContactManager::UriList::Handle uris = manager.contactUris();
        QSharedPointer<iface::ReadSet> reads = iface::ObservableTracker::track([&] { manager.contact(uri(1)); });
        EXPECT_EQ(pipe.takeSent(), QStringList());
        c.end(manager, pipe);
        EXPECT_EQ(manager.allContactsCookie(), QString());
        const QStringList asked = pipe.takeSent();
        EXPECT_TRUE(asked.contains(R"({"requestListAll":{"type":"contact"}})")) << asked.join('\n').toStdString();
        EXPECT_EQ(asked.filter("requestListElements").size(), 1);
        EXPECT_EQ(asked.filter("requestListAll").size(), 1);
        // The late reply is nobody's.
        pipe.deliver(QStringLiteral(R"({"listElements":{"type":"user","cookie":"%1"}})").arg(sent));
        pipe.deliver(QStringLiteral(R"({"listChunk":{"type":"user","elements":[%1],"last":true}})").arg(users({7})));
        EXPECT_TRUE(uris->isLoading());
        EXPECT_EQ(manager.contactPresence(uri(7)), 2);
        // Once over, neither ends anything again.
        pipe.resynch();
        manager.allContactsOverdue();
        EXPECT_EQ(pipe.takeSent().filter("requestAllContacts").size(), 0);
    }
}

TEST_F(ContactManagerTest, TheReplyTimerEndsTheCycle) {
    test::ListPipe pipe;
    ContactManager manager(pipe.lists, 0);
    EXPECT_NE(manager.allContactsCookie(), QString());
    EXPECT_EQ(pipe.takeSent().size(), 1);
    iface::testing::turnLoop();
    EXPECT_EQ(manager.allContactsCookie(), QString());
}

TEST_F(ContactManagerTest, ContactRequests) {
    reply(sentCookie(), {1}, {2});
    m_pipe.deliver(
        QStringLiteral(
            R"({"listChange":{"type":"user","elements":[{"uri":"%1","nickname":"Bo","blockRecentUpdates":true}]}})")
            .arg(uri(2)));
    ASSERT_EQ(m_manager.contact(uri(2)).nickname(), "Bo");
    const QString change = R"({"requestListChange":{"type":"user","elements":[{"uri":"%1",%2}]}})";
    struct Case {
        const char* what;
        std::function<void()> request;
        QString sent;
    };
    const Case cases[] = {
        {"a nickname", [&] { m_manager.setNickname(uri(1), "Al \"the\" one"); },
         change.arg(uri(1), R"("nickname":"Al \"the\" one")")},
        {"the current nickname", [&] { m_manager.setNickname(uri(2), "Bo"); }, ""},
        {"the shown name of a contact without nickname", [&] { m_manager.setNickname(uri(1), "User 1"); }, ""},
        {"the display name of a contact with a nickname", [&] { m_manager.setNickname(uri(2), "User 2"); },
         change.arg(uri(2), R"("nickname":"User 2")")},
        {"block", [&] { m_manager.blockRecentUpdates(uri(1)); }, change.arg(uri(1), R"("blockRecentUpdates":true)")},
        {"block a blocked contact", [&] { m_manager.blockRecentUpdates(uri(2)); }, ""},
        {"unblock", [&] { m_manager.unblockRecentUpdates(uri(1)); },
         change.arg(uri(1), R"("blockRecentUpdates":false)")},
        {"remove", [&] { m_manager.removeContact(uri(1), false); },
         QStringLiteral(R"({"contactRemove":{"uri":"%1"}})").arg(uri(1))},
        {"remove and ignore", [&] { m_manager.removeContact(uri(1), true); },
         QStringLiteral(R"({"contactRemove":{"uri":"%1","ignore":true}})").arg(uri(1))},
        {"move",
         [&] {
             m_manager.moveContactsToCategory(3, {uri(1), uri(2)});
         },
         QStringLiteral(R"({"requestChangeCategory":{"newCategoryId":3,"contacts":["%1","%2"]}})").arg(uri(1), uri(2))},
        {"rename", [&] { m_manager.renameCategory(3, "Work"); },
         R"({"requestListChange":{"elements":[{"name":"Work","id":3}],"type":"category"}})"},
        {"remove a category", [&] { m_manager.removeCategory(3); },
         R"({"requestListRemove":{"elements":[{"id":3}],"type":"category"}})"},
    };
    for (const Case& c : cases) {
        c.request();
        EXPECT_EQ(m_pipe.takeSent(), c.sent.isEmpty() ? QStringList() : QStringList({c.sent})) << c.what;
    }
}

// Any 32-bit id a category list does not hold, negative ones too, but 0 and -1 to -4, which the pages
// read as an empty category, as none and as the updates' fixed filters.
TEST_F(ContactManagerTest, NewCategoriesGetSignedIdsNotListedNorZeroToMinusFour) {
    m_pipe.takeSent();
    const ContactManager::CategoryList::Handle list = m_manager.categories();
    m_pipe.deliver(R"({"listAll":{"type":"category"}})");
    m_pipe.deliver(
        R"({"listChunk":{"type":"category","elements":[{"id":1,"name":"General","canDelete":false},{"id":9,"name":"Work","canDelete":true}],"last":true}})");
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestListAll":{"type":"category"}})"}));
    EXPECT_EQ(m_manager.category(9, Category()).name(), "Work");
    EXPECT_EQ(m_manager.category(4, Category(-1, "none", false)), Category(-1, "none", false));
    // Draws: 0, a listed id, -1 to -4, then an id whose low word has the sign bit set.
    std::deque<quint64> draws = {0, 9, 0xffffffffULL, 0xfffffffeULL, 0xfffffffdULL, 0x1fffffffcULL, 0x1fffffffbULL};
    RandomUtil::setSource([&draws] {
        const quint64 next = draws.front();
        draws.pop_front();
        return next;
    });
    EXPECT_EQ(m_manager.addCategory("Gym"), -5);
    EXPECT_EQ(m_pipe.takeSent(),
              QStringList({R"({"requestListAdd":{"elements":[{"name":"Gym","id":-5}],"type":"category"}})"}));
}

TEST_F(ContactManagerTest, PinLookUpsAndCategoryContents) {
    m_pipe.takeSent();
    const iface::ObservableValue<PinToUser> upper = m_manager.userForPin("2A3B1");
    const iface::ObservableValue<PinToUser> lower = m_manager.userForPin("2a3b1");
    const iface::ObservableValue<PinToUser> unknown = m_manager.userForPin("ffff");
    EXPECT_EQ(upper.data(), lower.data());
    EXPECT_EQ(m_manager.pinLookupState("2A3B1"), 2);
    const QStringList sent = m_pipe.takeSent();
    ASSERT_EQ(sent.size(), 1);
    const QString pinCookie = sent.at(0).section('"', 5, 5);
    EXPECT_EQ(
        sent.at(0),
        QStringLiteral(
            R"({"requestListElements":{"cookie":"%1","elements":[{"pin":"2a3b1"},{"pin":"ffff"}],"type":"pinToUser"}})")
            .arg(pinCookie));
    m_pipe.deliver(QStringLiteral(R"({"listElements":{"type":"pinToUser","cookie":"%1"}})").arg(pinCookie));
    m_pipe.deliver(
        QStringLiteral(R"({"listChunk":{"type":"pinToUser","elements":[{"pin":"2a3b1","userUri":"%1"}],"last":true}})")
            .arg(uri(1)));
    EXPECT_EQ(upper.get().userUri(), uri(1));
    EXPECT_EQ(m_manager.pinLookupState("2a3b1"), 0);
    EXPECT_EQ(m_manager.pinLookupState("FFFF"), 1);
    EXPECT_EQ(m_pipe.takeSent(), QStringList());

    ContactManager::UriList::Handle five = m_manager.categoryContents(5);
    EXPECT_EQ(m_manager.categoryContents(5), five);
    EXPECT_EQ(m_manager.categoryMembership(5, uri(1)), 2);
    const QString askFive = R"({"requestListAll":{"type":"categoryContents","id":"5"}})";
    EXPECT_EQ(m_pipe.takeSent(), QStringList({askFive}));
    m_pipe.deliver(QStringLiteral(R"({"listAll":{"type":"categoryContents","id":"5"}})"));
    m_pipe.deliver(
        QStringLiteral(
            R"({"listChunk":{"type":"categoryContents","id":"5","elements":[{"userUri":"%1"}],"last":true}})")
            .arg(uri(1)));
    EXPECT_EQ(m_manager.categoryMembership(5, uri(1)), 0);
    EXPECT_EQ(m_manager.categoryMembership(5, uri(2)), 1);
    five.reset();
    five = m_manager.categoryContents(5);
    EXPECT_EQ(m_pipe.takeSent(), QStringList({askFive}));
}

}  // namespace
}  // namespace pav
