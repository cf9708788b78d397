// The recommended device contacts: the predicate over the outcomes of a PIN lookup, the chain
// following changed answers without a rebuild, the collated order, the count, and the device
// contacts loaded on the pool from the shared address book fixture.
#include "ModelSupport.h"

#include "iface/WritableList.h"
#include "iface/WritableMap.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/RequestManager.h"
#include "pav/StatusManager.h"
#include "pavui/invitations/RecommendedList.h"
#include "pavui/invitations/recommendedContacts.h"
#include "platform/pim/contacts/ContactService.h"
#include "testing/TestPaths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using wm::pim::contacts::AttributeKind;
using wm::pim::contacts::AttributeSubKind;
using wm::pim::contacts::Contact;
using wm::pim::contacts::ContactAttribute;
using wm::pim::contacts::ContactService;

Contact device(int id, const QString& name, const QString& pin) {
    Contact c;
    c.setId(id);
    c.setDisplayName(name);
    c.addAttribute(ContactAttribute(AttributeKind::Email, 0, name + "@example.com"));
    if (!pin.isNull()) c.addAttribute(ContactAttribute(AttributeKind::InstantMessaging, AttributeSubKind::Pin, pin));
    return c;
}

QStringList names(const DeviceContacts& list) {
    QStringList out;
    for (int i = 0; i < list.size(); ++i) out << list.at(i).displayName();
    return out;
}

QString userOf(const QString& pin) { return "pavpim://user/pin/" + pin; }

// Every answer from an observable map: changing one re-evaluates what read it.
struct Answers {
    iface::WritableMap<QString, int>::Handle lookups = iface::WritableMap<QString, int>::create();
    iface::WritableMap<QString, int>::Handle presence = iface::WritableMap<QString, int>::create();
    iface::WritableMap<QString, bool>::Handle invited = iface::WritableMap<QString, bool>::create();
    iface::WritableMap<QString, int>::Handle me = iface::WritableMap<QString, int>::create();

    RecommendFacts facts() const {
        RecommendFacts f;
        const auto lookups = this->lookups, presence = this->presence, me = this->me;
        const auto invited = this->invited;
        f.pinLookupState = [lookups](const QString& pin) { return lookups.get(pin); };
        f.userForPin = [](const QString& pin) { return userOf(pin); };
        f.contactPresence = [presence](const QString& uri) { return presence.get(uri); };
        f.hasContactInvitationFor = [invited](const QString& uri) { return invited.get(uri); };
        f.isMe = [me](const QString& uri) { return me.get(uri); };
        return f;
    }
};

TEST(RecommendedContacts, ThePredicateByTheOutcomeOfThePinLookup) {
    const struct {
        int lookup;
        int presence;
        bool invited;
        int me;
        bool kept;
        const char* what;
    } cases[] = {
        {2, 1, false, 1, false, "lookup pending"},
        {1, 1, false, 1, true, "no user has the PIN"},
        {1, 0, true, 0, true, "no user: nothing else is asked"},
        {0, 0, false, 1, false, "a contact already"},
        {0, 1, true, 1, false, "invited already"},
        {0, 1, false, 0, false, "the local user"},
        {0, 1, false, 1, true, "another user, not reached yet"},
        {0, 1, false, 2, false, "local profile not known yet"},
        {0, 2, false, 1, false, "contact list not loaded yet"},
    };
    for (const auto& c : cases) {
        Answers answers;
        answers.lookups->set("2100000a", c.lookup);
        answers.presence->set(userOf("2100000a"), c.presence);
        answers.invited->set(userOf("2100000a"), c.invited);
        answers.me->set(userOf("2100000a"), c.me);
        EXPECT_EQ(isRecommendable(device(1, "Ann", "2100000a"), answers.facts()), c.kept) << c.what;
    }
}

TEST(RecommendedContacts, ThePinIsTheFirstPinAttribute) {
    Contact c = device(1, "Ann", QString());
    EXPECT_TRUE(pimContactPin(c).isNull());
    c.addAttribute(ContactAttribute(AttributeKind::InstantMessaging, 0, "not a pin"));
    c.addAttribute(ContactAttribute(AttributeKind::Phone, AttributeSubKind::Pin, "555"));
    EXPECT_TRUE(pimContactPin(c).isNull());
    c.addAttribute(ContactAttribute(AttributeKind::InstantMessaging, AttributeSubKind::Pin, "2100000a"));
    c.addAttribute(ContactAttribute(AttributeKind::InstantMessaging, AttributeSubKind::Pin, "2100000b"));
    EXPECT_EQ(pimContactPin(c), "2100000a");
}

TEST(RecommendedContacts, InvitationsInEitherDirectionCount) {
    auto invitations = iface::WritableList<pav::PendingContact>::create();
    pav::PendingContact sent;
    sent.setIncoming(false);
    sent.setUserUri(userOf("2100000b"));
    invitations->append(sent);
    EXPECT_TRUE(hasContactInvitationFor(invitations, userOf("2100000b")));
    EXPECT_FALSE(hasContactInvitationFor(invitations, userOf("2100000B")));
    EXPECT_FALSE(hasContactInvitationFor(invitations, userOf("2100000c")));
}

TEST(RecommendedContacts, TheChainFollowsTheAnswersWithoutARebuild) {
    Answers answers;
    // Different only in case or accents; the collation interleaves them.
    const QString emile = QString::fromUtf8("\xc3\x89mile");
    for (const char* pin : {"a1", "b2", "c3", "d4"}) answers.lookups->set(pin, 1);
    auto source = iface::WritableList<Contact>::create(
        {device(1, "zoe", "a1"), device(2, "Eve", "b2"), device(3, emile, "c3"), device(4, "emma", "d4")});
    const DeviceContacts shown = recommendedContacts(source, answers.facts());
    EXPECT_EQ(shown->className(), "WritableList -> SortedList -> FilteredList");
    EXPECT_EQ(names(shown), QStringList({emile, "emma", "Eve", "zoe"}));

    int count = -1;
    pavtest::MirroredList view(recommendedContactsModel(shown, [&count](int n) { count = n; }));
    auto& model = *view.list().dataModel();
    EXPECT_EQ(model.itemType({0}), QString());
    EXPECT_EQ(model.data({1}).value<Contact>().id(), 4);
    EXPECT_FALSE(model.data({9}).isValid());
    EXPECT_FALSE(model.data({0, 0}).isValid());

    pavtest::ModelSignals told(&model);
    answers.lookups->set("b2", 2);  // Eve's lookup runs again
    EXPECT_EQ(names(shown), QStringList({emile, "emma", "zoe"}));
    EXPECT_EQ(count, 3);
    answers.lookups->set("b2", 0);  // ... and finds another user
    answers.presence->set(userOf("b2"), 1);
    answers.me->set(userOf("b2"), 1);
    EXPECT_EQ(names(shown), QStringList({emile, "emma", "Eve", "zoe"}));
    EXPECT_EQ(count, 4);
    answers.presence->set(userOf("b2"), 0);  // who becomes a contact
    EXPECT_EQ(names(shown), QStringList({emile, "emma", "zoe"}));
    EXPECT_EQ(told.take(), QStringList({"changed 1 mapper", "changed 1 mapper", "changed 1 mapper"}));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(view.compare(), QString());
}

// With the managers: the first evaluation asks the core for the PIN; its answer shows the contact.
TEST(RecommendedContacts, ALookupThatEndsWithoutAUserShowsTheContact) {
    pav::test::ListPipe pipe;
    const QSharedPointer<pav::ContactManager> contacts(new pav::ContactManager(pipe.lists));
    const QSharedPointer<pav::StatusManager> statuses(new pav::StatusManager(pipe.lists));
    const QSharedPointer<pav::GlobalsManager> globals(new pav::GlobalsManager(pipe.lists, statuses));
    pav::RequestManager requests(pipe.lists);
    auto source = iface::WritableList<Contact>::create({device(1, "Ann", "2A3B1")});
    const DeviceContacts shown = recommendedContacts(
        source, recommendFacts(contacts, globals, requests.pendingContacts(pav::RequestManager::All)));
    EXPECT_EQ(shown.size(), 0);
    QString cookie;
    for (const QString& sent : pipe.takeSent())
        if (sent.contains("pinToUser")) cookie = sent.section('"', 5, 5);
    ASSERT_FALSE(cookie.isEmpty());
    pipe.deliver(QStringLiteral(R"({"listElements":{"type":"pinToUser","cookie":"%1"}})").arg(cookie));
    pipe.deliver(R"({"listChunk":{"type":"pinToUser","elements":[],"last":true}})");
    iface::testing::turnLoop();
    EXPECT_EQ(names(shown), QStringList({"Ann"}));
}

class RecommendedListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ContactService::loadFixture(QString::fromStdString(pav::testing::sourceDir()) +
                                                "/platform/pim/testing/deviceContacts.json"));
    }
    void TearDown() override { settle(); }
    // Every load finished and handed over.
    static void settle() {
        QThreadPool::globalInstance()->waitForDone();
        iface::testing::turnLoop();
    }
};

TEST_F(RecommendedListTest, LoadsThePinCarryingContactsOnThePool) {
    const RecommendedList::Handle list = RecommendedList::create();
    EXPECT_EQ(list->className(), "RecommendedList");
    EXPECT_TRUE(list->isLoading());
    EXPECT_EQ(list->size(), 0);
    int changes = 0;
    QObject::connect(list.data(), &iface::ObservableListBase::itemsChanged, [&changes] { ++changes; });
    settle();
    // The fixture's contact of account 13 and the one without a PIN are left out.
    EXPECT_EQ(names(list), QStringList({"Alice Archer", "Bob Baker"}));
    EXPECT_FALSE(list->isLoading());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list->at(5).id(), 0);

    ContactService::addContact(device(0, "Aaron Abbot", "2100000f"));
    settle();
    EXPECT_EQ(names(list), QStringList({"Aaron Abbot", "Alice Archer", "Bob Baker"}));
    EXPECT_EQ(changes, 2);
}

TEST_F(RecommendedListTest, ALoadThatOutlivesItsListIsDropped) {
    int changes = 0;
    {
        const RecommendedList::Handle list = RecommendedList::create();
        QObject::connect(list.data(), &iface::ObservableListBase::itemsChanged, [&changes] { ++changes; });
    }
    settle();
    EXPECT_EQ(changes, 0);
}

TEST_F(RecommendedListTest, ANewerLoadReplacesOneStillRunning) {
    const RecommendedList::Handle list = RecommendedList::create();
    int changes = 0;
    QObject::connect(list.data(), &iface::ObservableListBase::itemsChanged, [&changes] { ++changes; });
    ContactService::addContact(device(0, "Zed Zane", "2100000e"));
    settle();
    EXPECT_EQ(names(list), QStringList({"Alice Archer", "Bob Baker", "Zed Zane"}));
    EXPECT_EQ(changes, 1);
}

// The segment as the page composes it: no rows until the load, then the count of shown contacts.
TEST_F(RecommendedListTest, TheCountFollowsTheShownContactsOnceLoaded) {
    Answers answers;
    answers.lookups->set("2100000A", 1);
    answers.lookups->set("2100000B", 2);
    const RecommendedList::Handle source = RecommendedList::create();
    const DeviceContacts shown = recommendedContacts(source, answers.facts());
    EXPECT_EQ(shown->className(), "RecommendedList -> SortedList -> FilteredList");
    int count = source.size();
    pavtest::MirroredList view(recommendedContactsModel(shown, [&count](int n) { count = n; }));
    EXPECT_EQ(count, 0);
    settle();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(view.list().dataModel()->data({0}).value<Contact>().displayName(), "Alice Archer");
    answers.lookups->set("2100000B", 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(view.compare(), QString());
}

TEST_F(RecommendedListTest, AtMostAHundredNeverAccountThirteenAndNoneStillEndsTheLoading) {
    QList<Contact> many;
    Contact excluded = device(0, "A excluded", "2fffffff");
    excluded.setSourceAccountIds({2, 13});
    many << excluded;
    for (int i = 1; i <= 150; ++i)
        many << device(0, QStringLiteral("P%1").arg(i, 3, 10, QChar('0')),
                       QStringLiteral("2%1").arg(i, 7, 16, QChar('0')));
    ContactService::seed(many);
    const RecommendedList::Handle list = RecommendedList::create();
    bool onUiThread = true;
    QObject::connect(list.data(), &iface::ObservableListBase::itemsChanged, [&onUiThread] {
        onUiThread = onUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    settle();
    ASSERT_EQ(list->size(), 100);
    EXPECT_EQ(list->at(0).displayName(), "P001");
    for (int i = 0; i < list->size(); ++i) EXPECT_FALSE(list->at(i).sourceAccountIds().contains(13));
    EXPECT_TRUE(onUiThread);

    ContactService::seed({device(0, "No PIN", QString()), excluded});
    const RecommendedList::Handle none = RecommendedList::create();
    EXPECT_TRUE(none->isLoading());
    settle();
    EXPECT_EQ(none->size(), 0);
    EXPECT_FALSE(none->isLoading());
}

}  // namespace
}  // namespace pavui
