// The contacts tab's chains: the text hash, the recent-update filters (each contact once, the
// local user never), the available contacts, one category's members, and all contacts under one
// header per category. Contacts come from a writable map standing in for the contact manager.
#include "ModelSupport.h"
#include "contacts/ContactTestSupport.h"

#include "iface/MapUtil.h"
#include "iface/WritableList.h"
#include "iface/WritableMap.h"
#include "iface/tests/support.h"
#include "pav/GlobalsManager.h"
#include "pav/qstringHash.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/contacts/contactsTabLists.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using iface::testing::SourceList;
using pavtest::names;
using pavtest::person;

pav::RecentUpdate update(const QString& id, const QString& user, const QString& type) {
    pav::RecentUpdate u;
    u.editFields().id = id;
    u.editFields().userUri = user;
    u.editFields().type = type;
    return u;
}

TEST(ContactsTextHashTest, KnownValuesAndRecordsHashedByTheirKeyText) {
    EXPECT_EQ(pav::qstringHash(QString()), 0u);
    EXPECT_EQ(pav::qstringHash("abc"), 0xfb515711u);
    const pav::RecentUpdate first = update("7", "u:1", "NewContact");
    const pav::RecentUpdate again = update("7", "u:1", "NewContact");
    EXPECT_EQ(first, again);
    EXPECT_EQ(hash_value(first), hash_value(again));
    EXPECT_EQ(hash_value(first), ::hash_value(QString("7")));
    EXPECT_EQ(hash_value(pav::Category(3, "Work", true)), hash_value(pav::Category(3, "Work", true)));
    EXPECT_EQ(hash_value(pav::Category(3, "Work", true)), 3u);
}

TEST(ContactsPageFiltersTest, RecentUpdateChoices) {
    const int me = pav::GlobalsManager::Me, other = pav::GlobalsManager::NotMe;
    const struct {
        const char* type;
        int isMe;
        bool updated, added, any;
    } cases[] = {
        {"NewContact", other, false, true, true},
        {"NEW_CONTACT", other, false, true, true},
        {"DisplayPicture", other, true, false, true},
        {"PersonalMessage", other, true, false, true},
        {"newcontact", other, true, false, true},
        {"NewContact", me, false, false, false},
        {"PersonalMessage", me, false, false, false},
        {"PersonalMessage", pav::GlobalsManager::Undecided, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " isMe " + std::to_string(c.isMe));
        const pav::RecentUpdate u = update("1", "u", c.type);
        EXPECT_EQ(acceptsRecentUpdate(u, RecentlyUpdatedChoice, c.isMe), c.updated);
        EXPECT_EQ(acceptsRecentUpdate(u, RecentlyAddedChoice, c.isMe), c.added);
        EXPECT_EQ(acceptsRecentUpdate(u, 0, c.isMe), c.any);
    }
    EXPECT_TRUE(isAvailableContact(person("u", "Ann")));
    EXPECT_FALSE(isAvailableContact(person("", "Nobody")));
    pav::Contact busy = person("u", "Busy");
    busy.setShowBusy(true);
    EXPECT_FALSE(isAvailableContact(busy));
}

class ContactsPageViewsTest : public ::testing::Test {
protected:
    ContactsPageViewsTest() {
        for (const pav::Contact& c :
             {person("u:bob", "bob"), person("u:alice", "Alice"), person("u:me", "Me"), person("u:carl", "Carl")})
            m_users->set(c.uri(), c);
    }
    iface::ObservableMap<QString, pav::Contact> contactOfUri() const {
        const iface::ObservableMap<QString, pav::Contact> users = m_users;
        return iface::MapUtil::bindMap<QString, pav::Contact>([users](const QString& uri) { return users.get(uri); });
    }
    iface::ObservableMap<pav::RecentUpdate, pav::Contact> contactOfUpdate() const {
        const iface::ObservableMap<QString, pav::Contact> users = m_users;
        return iface::MapUtil::bindMap<pav::RecentUpdate, pav::Contact>(
            [users](const pav::RecentUpdate& u) { return users.get(u.userUri()); });
    }
    void show(const ContactList& list) {
        m_model = new pav::DataModelAdapter<pav::Contact>(list);
        m_view.reset(new pavtest::MirroredList(m_model));
    }

    iface::WritableMap<QString, pav::Contact>::Handle m_users = iface::WritableMap<QString, pav::Contact>::create();
    pavtest::ContactSearch m_search;
    pav::DataModelAdapter<pav::Contact>* m_model = nullptr;
    std::unique_ptr<pavtest::MirroredList> m_view;
};

TEST_F(ContactsPageViewsTest, RecentlyUpdatedAndAddedListEachContactOnceByName) {
    SourceList<pav::RecentUpdate>::Handle updates = SourceList<pav::RecentUpdate>::create(
        {update("1", "u:bob", "StatusChange"), update("2", "u:bob", "DisplayPicture"),
         update("3", "u:bob", "PersonalMessage"), update("4", "u:alice", "NewContact"),
         update("5", "u:me", "PersonalMessage"), update("6", "u:carl", "NEW_CONTACT")});
    const auto accepts = [](int choice) {
        return [choice](pav::RecentUpdate u) {
            return acceptsRecentUpdate(u, choice, u.userUri() == "u:me" ? pav::GlobalsManager::Me : 1);
        };
    };
    const ContactList updated = recentUpdateContacts(updates, accepts(RecentlyUpdatedChoice), contactOfUpdate(),
                                                     m_search.key, m_search.algorithm);
    const ContactList added = recentUpdateContacts(updates, accepts(RecentlyAddedChoice), contactOfUpdate(),
                                                   m_search.key, m_search.algorithm);
    show(updated);
    EXPECT_EQ(names(updated), QStringList{"bob"});
    EXPECT_EQ(names(added), (QStringList{"Alice", "Carl"}));

    updates->insertAt(0, update("7", "u:carl", "PersonalMessage"));
    EXPECT_EQ(names(updated), (QStringList{"bob", "Carl"}));
    EXPECT_EQ(m_view->compare(), QString());
    m_users->set("u:bob", person("u:bob", "Zoe"));
    EXPECT_EQ(names(updated), (QStringList{"Carl", "Zoe"})) << "a renamed contact moves";
    EXPECT_EQ(m_view->compare(), QString());
    m_search.type("z");
    EXPECT_EQ(names(updated), QStringList{"Zoe"});
    EXPECT_EQ(names(added), QStringList()) << "one key for every chain";
    EXPECT_EQ(m_view->compare(), QString());
}

TEST_F(ContactsPageViewsTest, AvailableContactsAndOneCategorysMembers) {
    pav::Contact busy = person("u:busy", "Busy");
    busy.setShowBusy(true);
    const ContactList available =
        availableContacts(SourceList<pav::Contact>::create(
                              {person("u:bob", "bob"), busy, person("", "Nobody"), person("u:alice", "Alice")}),
                          m_search.key, m_search.algorithm);
    EXPECT_EQ(names(available), (QStringList{"Alice", "bob"}));

    iface::WritableList<QString>::Handle members = iface::WritableList<QString>::create({"u:carl", "u:bob"});
    const ContactList category = contactsOfUris(members, contactOfUri(), m_search.key, m_search.algorithm);
    show(category);
    EXPECT_EQ(names(category), (QStringList{"bob", "Carl"}));
    members->append("u:alice");
    EXPECT_EQ(names(category), (QStringList{"Alice", "bob", "Carl"}));
    m_users->set("u:alice", person("u:alice", "Dora"));
    EXPECT_EQ(names(category), (QStringList{"bob", "Carl", "Dora"}));
    EXPECT_EQ(m_view->compare(), QString());
}

class ContactsByCategoryTest : public ContactsPageViewsTest {
protected:
    CategoryMembers members() {
        return [this](int id) {
            ++m_made;
            return ContactList(SourceList<pav::Contact>::create(m_byCategory.value(id)));
        };
    }
    // "Header(name name) Header()" as the model shows it.
    static QString sections(ContactsByCategory& model) {
        QStringList out;
        for (int s = 0; s < model.childCount({}); ++s) {
            EXPECT_EQ(model.itemType({s}), "pav::Category");
            QStringList rows;
            for (int r = 0; r < model.childCount({s}); ++r) {
                EXPECT_EQ(model.itemType({s, r}), "pav::Contact");
                rows << model.data({s, r}).value<pav::Contact>().name();
            }
            out << model.data({s}).value<pav::Category>().name() + "(" + rows.join(' ') + ")";
        }
        return out.join(' ');
    }

    QMap<int, QList<pav::Contact>> m_byCategory{{1, {person("u:carl", "Carl"), person("u:alice", "alice")}},
                                                {2, {person("u:bob", "Bob")}}};
    int m_made = 0;
};

TEST_F(ContactsByCategoryTest, OneSectionPerCategoryAndOneListPerCategoryWhileHeld) {
    const iface::ObservableMap<pav::Category, ContactList> map =
        categoryContactsMap(members(), m_search.key, m_search.algorithm);
    const ContactList first = map.get(pav::Category(1, "Family", true));
    EXPECT_EQ(map.get(pav::Category(1, "Family renamed", true)), first) << "the same list object";
    EXPECT_EQ(m_made, 1);
    EXPECT_EQ(names(first), (QStringList{"alice", "Carl"}));

    iface::WritableList<pav::Category>::Handle categories = iface::WritableList<pav::Category>::create(
        {pav::Category(2, "Work", true), pav::Category(1, "Family", true), pav::Category(3, "Empty", true)});
    ContactsByCategory* model = contactsByCategory(categories, members(), m_search.key, m_search.algorithm);
    pavtest::MirroredList view(model);
    EXPECT_EQ(sections(*model), "Work(Bob) Family(alice Carl) Empty()");
    EXPECT_EQ(view.compare(), QString());
    m_search.type("c");
    EXPECT_EQ(sections(*model), "Work() Family(Carl) Empty()") << "headers stay";
    EXPECT_EQ(view.compare(), QString());
    categories->removeAt(0);
    EXPECT_EQ(sections(*model), "Family(Carl) Empty()");
    EXPECT_EQ(view.compare(), QString());
}

}  // namespace
}  // namespace pavui
