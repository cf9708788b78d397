// The contact manager against a core whose store holds 130 contacts: the one all-contacts request
// filling the contact list, look-ups of unknown users in batches, the contact, category and PIN
// requests coming back as list messages, and the core's loss while the all-contacts reply is due.
#include "CapturePipe.h"
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "iface/ObservableTracker.h"
#include "jsonapi/tests/Recorder.h"
#include "pav/ContactManager.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/RandomUtil.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace pav::test {
namespace {

QString userUri(int id) { return QStringLiteral("pavpim://user/id/%1").arg(id); }

class ContactManagerProcessTest : public CorePhoneTest {
protected:
    void seed(pav::testing::Script& script) {
        startCore(script);
        script.step("the core stops and its database gets 130 contacts", [this] {
            EXPECT_EQ(m_phone.stop(), 0);
            EXPECT_EQ(m_phone.query("insert or ignore into Categories (CategoryId, Name, IsDefault) values (1, "
                                    "'General', 1);" +
                                    seededContactsSql(130)),
                      "");
        });
        startCore(script);
    }

    // A manager on a new pipe; the hook subscribes to the pipe before the manager does.
    void openManager(const std::function<void()>& beforeManager = {}) {
        m_pipe.reset(new CapturePipe);
        m_lists.reset(new ListApiMultiplexer(m_pipe));
        m_resynchs = std::make_unique<Recorder>(*m_pipe, QStringList({"__RESYNCH__"}));
        if (beforeManager) beforeManager();
        m_manager.reset(new ContactManager(m_lists));
    }

    // Reads kept watched, as a page's would be.
    void watch(const std::function<void()>& read) { m_reads << iface::ObservableTracker::track(read); }

    bool allLoadStates(const QList<int>& ids, int state) {
        for (int id : ids)
            if (m_manager->contactLoadState(userUri(id)) != state) return false;
        return true;
    }

    QSharedPointer<CapturePipe> m_pipe;
    QSharedPointer<ListApiMultiplexer> m_lists;
    std::unique_ptr<Recorder> m_resynchs;
    QSharedPointer<ContactManager> m_manager;
    QList<QSharedPointer<iface::ReadSet>> m_reads;
};

TEST_F(ContactManagerProcessTest, ContactsCategoriesAndPinsThroughTheCore) {
    ContactManager::Contacts contacts;
    int contactChanges = 0;
    QList<int> unknown;
    for (int id = 5001; id <= 5120; ++id) unknown << id;
    ContactManager::CategoryList::Handle categories;
    int club = 0;
    int chess = 0;
    ContactManager::UriList::Handle clubMembers;
    ContactManager::UriList::Handle chessMembers;
    iface::ObservableValue<PinToUser> upper;
    iface::ObservableValue<PinToUser> lower;
    pav::testing::Script script;
    seed(script);
    script
        .step(
            "the manager asks once for all contacts while pages read placeholders",
            [&] {
                openManager();
                contacts = m_manager->contacts();
                QObject::connect(contacts.data(), &iface::ObservableListBase::itemsChanged,
                                 [&contactChanges] { ++contactChanges; });
                watch([&] {
                    EXPECT_TRUE(m_manager->contact(userUri(101)).isPlaceholder());
                    EXPECT_EQ(m_manager->contactPresence(userUri(101)), 2);
                    EXPECT_TRUE(m_manager->contactsLoading());
                    m_manager->contact(userUri(102));
                });
            },
            afterUiEvents([&] { return !m_manager->contactsLoading(); }))
        .step(
            "the contact list is loaded in one change; nothing was asked per contact",
            [&] {
                EXPECT_EQ(m_pipe->named("requestAllContacts").size(), 1);
                EXPECT_EQ(m_pipe->named("requestListElements").size(), 0);
                EXPECT_EQ(contactChanges, 1);
                ASSERT_EQ(contacts.size(), 130);
                for (int i = 0; i < contacts.size(); ++i) EXPECT_FALSE(contacts.at(i).isPlaceholder()) << i;
                EXPECT_EQ(m_manager->contact(userUri(130)).name(), "User 130");
                EXPECT_EQ(m_manager->contact(userUri(130)).pin(), "2a3b4130");
                EXPECT_EQ(m_manager->contactPresence(userUri(101)), 0);
                EXPECT_EQ(m_manager->contactPresence(userUri(5001)), 1);
                EXPECT_EQ(m_manager->allContactsCookie(), QString());
                watch([&] {
                    for (int id : unknown) m_manager->contact(userUri(id));
                });
            },
            afterUiEvents([&] { return allLoadStates(unknown, 1); }))
        .step(
            "120 unknown users went in batches of 50, 50 and 20; a nickname is set",
            [&] {
                EXPECT_EQ(m_pipe->elementCounts("requestListElements"), QList<int>({50, 50, 20}));
                EXPECT_TRUE(m_manager->contact(userUri(5001)).isPlaceholder());
                EXPECT_FALSE(m_manager->contactsLoading());
                watch([&] {
                    for (int id = 101; id <= 106; ++id) m_manager->contact(userUri(id));
                });
                m_manager->setNickname(userUri(101), "Al");
            },
            afterUiEvents([&] { return m_manager->contact(userUri(101)).nickname() == "Al"; }))
        .step(
            "the same nickname and the shown name send nothing; recent updates are blocked",
            [&] {
                m_manager->setNickname(userUri(101), "Al");
                m_manager->setNickname(userUri(102), "User 102");
                EXPECT_EQ(m_pipe->named("requestListChange").size(), 1);
                m_manager->blockRecentUpdates(userUri(102));
            },
            afterUiEvents([&] { return m_manager->contact(userUri(102)).blockRecentUpdates(); }))
        .step(
            "blocking again sends nothing; unblocked",
            [&] {
                m_manager->blockRecentUpdates(userUri(102));
                EXPECT_EQ(m_pipe->named("requestListChange").size(), 2);
                m_manager->unblockRecentUpdates(userUri(102));
            },
            afterUiEvents([&] { return !m_manager->contact(userUri(102)).blockRecentUpdates(); }))
        .step(
            "contacts removed with and without ignoring them",
            [&] {
                m_manager->removeContact(userUri(103), false);
                m_manager->removeContact(userUri(104), true);
            },
            afterUiEvents([&] {
                return m_manager->contactPresence(userUri(103)) == 1 && m_manager->contactPresence(userUri(104)) == 1;
            }))
        .step(
            "a category is added under the id drawn",
            [&] {
                EXPECT_EQ(contacts.size(), 128);
                EXPECT_EQ(m_pipe->named("contactRemove"),
                          QStringList({QString(R"({"contactRemove":{"uri":"%1"}})").arg(userUri(103)),
                                       QString(R"({"contactRemove":{"uri":"%1","ignore":true}})").arg(userUri(104))}));
                categories = m_manager->categories();
                club = m_manager->addCategory("Club");
                EXPECT_NE(club, 0);
                EXPECT_NE(club, -1);
            },
            afterUiEvents([&] { return m_manager->category(club, Category()).name() == "Club"; }))
        .step(
            "renamed",
            [&] {
                EXPECT_TRUE(m_manager->category(club, Category()).canDelete());
                m_manager->renameCategory(club, "Gym");
            },
            afterUiEvents([&] { return m_manager->category(club, Category()).name() == "Gym"; }))
        .step(
            "contacts move into it",
            [&] {
                clubMembers = m_manager->categoryContents(club);
                EXPECT_EQ(m_manager->categoryMembership(club, userUri(105)), 2);
                m_manager->moveContactsToCategory(club, {userUri(105), userUri(106)});
            },
            afterUiEvents([&] {
                return m_manager->categoryMembership(club, userUri(105)) == 0 &&
                       m_manager->categoryMembership(club, userUri(106)) == 0;
            }))
        .step(
            "a category drawn with a negative id takes a contact, whose list it loads",
            [&] {
                // The draws: 0 and -1 are passed over, the next is the category's.
                QList<quint64> draws{0, 0xffffffffU, 0xfffffffbU};
                RandomUtil::setSource([draws]() mutable { return draws.isEmpty() ? 7u : draws.takeFirst(); });
                chess = m_manager->addCategory("Chess");
                RandomUtil::setSource({});
                EXPECT_EQ(chess, -5);
                chessMembers = m_manager->categoryContents(chess);
                m_manager->moveContactsToCategory(chess, {userUri(107)});
            },
            afterUiEvents([&] {
                return m_manager->category(chess, Category()).name() == "Chess" && !chessMembers->isLoading() &&
                       chessMembers->size() == 1 && m_manager->categoryMembership(chess, userUri(107)) == 0;
            }))
        .step(
            "the category is removed",
            [&] {
                EXPECT_EQ(clubMembers->size(), 2);
                EXPECT_EQ(m_manager->categoryMembership(club, userUri(101)), 1);
                m_manager->removeCategory(club);
            },
            afterUiEvents([&] { return categories->indexOfKey(club) < 0; }))
        .step(
            "a PIN in either case is one look-up",
            [&] {
                upper = m_manager->userForPin("2A3B4110");
                lower = m_manager->userForPin("2a3b4110");
                EXPECT_EQ(upper.data(), lower.data());
                watch([&] { m_manager->pinLookupState("FFFFFFFF"); });
            },
            afterUiEvents([&] {
                return m_manager->pinLookupState("2a3b4110") == 0 && m_manager->pinLookupState("ffffffff") == 1;
            }))
        .step("the core's user", [&] {
            EXPECT_EQ(upper.get().userUri(), userUri(110));
            const QStringList pins = m_pipe->named("requestListElements").filter("pinToUser");
            ASSERT_EQ(pins.size(), 1);
            EXPECT_EQ(pins.at(0).count("{\"pin\":"), 2);
        });
    ASSERT_EQ(run(script), "");
    m_reads.clear();
    EXPECT_EQ(m_phone.stop(), 0);
}

// A PIN the core did not know when the UI asked becomes a contact through the server's list: the
// core announces the new PIN-to-user record, and the look-up follows without asking again.
TEST_F(ContactManagerProcessTest, APinLookedUpBeforeItsContactArrivesFollowsTheContactList) {
    const QString pin = "0b0b0c02";
    iface::ObservableValue<PinToUser> user;
    pav::testing::Script script;
    startCore(script);
    pav::testing::phone::setUpPhones(script, m_server, {&m_phone});
    script
        .step(
            "the UI looks the PIN up: nobody",
            [&] {
                openManager();
                user = m_manager->userForPin(pin);
                watch([&] { m_manager->pinLookupState(pin); });
            },
            afterUiEvents([&] { return m_manager->pinLookupState(pin) == 1; }))
        .step(
            "the server's list gains the PIN's owner",
            [&] { ASSERT_TRUE(m_server.addContact(m_phone.pin(), pin.toStdString(), "Bea")); },
            afterUiEvents([&] { return m_manager->pinLookupState(pin) == 0 && !user.get().userUri().isEmpty(); }))
        .step("the UI asked once",
              [&] { EXPECT_EQ(m_pipe->named("requestListElements").filter("pinToUser").size(), 1); });
    ASSERT_EQ(run(script), "");
    m_reads.clear();
    EXPECT_EQ(m_phone.stop(), 0);
}

TEST_F(ContactManagerProcessTest, TheCoreLostWhileTheAllContactsReplyIsDue) {
    ContactManager::Contacts contacts;
    QString cookie;
    // Its name: the manager's cookie when the first resynchronisation came.
    QObject pendingAtResynch;
    pav::testing::Script script;
    seed(script);
    script.step("the core is killed as the manager starts", [&] {
        m_phone.stop(SIGKILL);
        openManager([&] {
            m_pipe->subscribe(&pendingAtResynch, "__RESYNCH__", [&](QObject*, const iface::JsonReaderAttribute&) {
                if (pendingAtResynch.objectName().isEmpty())
                    pendingAtResynch.setObjectName(m_manager->allContactsCookie());
            });
        });
        cookie = m_manager->allContactsCookie();
        contacts = m_manager->contacts();
        watch([&] { m_manager->contact(userUri(101)); });
    });
    startCore(script);
    script
        .waitFor("the core is back and the pipe resynchronised",
                 afterUiEvents([&] { return !m_resynchs->heard.isEmpty(); }))
        .step("the cycle ended and the hold is released", [&] {
            EXPECT_EQ(pendingAtResynch.objectName(), cookie);
            EXPECT_EQ(m_manager->allContactsCookie(), QString());
        });
    script
        .waitFor("the lists' resynchronisation brings the contacts", afterUiEvents([&] {
                     return contacts.size() == 130 && m_manager->contactLoadState(userUri(101)) == 0 &&
                            !m_manager->contactsLoading();
                 }))
        .step("only the one all-contacts request was sent", [&] {
            EXPECT_EQ(m_pipe->named("requestAllContacts").size(), 1);
            EXPECT_EQ(m_manager->contactPresence(userUri(999)), 1);
            EXPECT_EQ(m_manager->contact(userUri(130)).name(), "User 130");
        });
    ASSERT_EQ(run(script), "");
    m_pipe->unsubscribe(&pendingAtResynch);
    m_reads.clear();
    EXPECT_EQ(m_phone.stop(), 0);
}

}  // namespace
}  // namespace pav::test
