// The list comparators: the orders of their tables, the default category read at each comparison,
// and over generated records that every comparator is a strict weak ordering, also under two
// locales' collation.
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/Category.h"
#include "pav/Channel.h"
#include "pav/Contact.h"
#include "pav/GlobalsManager.h"
#include "pav/Group.h"
#include "pav/GroupContact.h"
#include "pav/GroupListItemHeader.h"
#include "pav/GroupRestoreStatus.h"
#include "pav/StatusManager.h"
#include "pavui/comparators.h"
#include "platform/system/LocaleHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace pavui {
namespace {

pav::Contact contact(const QString& name) {
    pav::Contact c;
    c.setNickname(name);
    return c;
}

pav::Channel channel(const QString& name) {
    pav::Channel c;
    c.editFields().displayName = name;
    return c;
}

pav::Group group(const QString& name) {
    pav::Group g;
    g.editFields().name = name;
    return g;
}

pav::GroupContact member(const QString& displayName, const QString& pin) {
    pav::GroupContact c;
    c.editFields().displayName = displayName;
    c.editFields().pin = pin;
    return c;
}

pav::GroupRestoreStatus restore(const QString& name) {
    pav::GroupRestoreStatus s;
    s.editFields().groupName = name;
    return s;
}

pav::GroupListItemHeader header(const QString& type, const QString& text) {
    QVariantMap data;
    data.insert(QStringLiteral("comparator"), text);
    return {type, data};
}

template <typename T, typename Name>
QStringList sortedNames(std::vector<T> records, const Comparator<T>& less, Name name) {
    std::stable_sort(records.begin(), records.end(), less);
    QStringList names;
    for (const T& r : records) names << name(r);
    return names;
}

// Irreflexive, transitive, and equivalence (neither less) transitive, over every triple.
template <typename T>
void expectStrictWeakOrdering(const std::vector<T>& records, const Comparator<T>& less, const char* what) {
    const size_t n = records.size();
    std::vector<std::vector<bool>> lt(n, std::vector<bool>(n));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) lt[i][j] = less(records[i], records[j]);
    const auto equivalent = [&](size_t i, size_t j) { return !lt[i][j] && !lt[j][i]; };
    for (size_t i = 0; i < n; ++i) {
        ASSERT_FALSE(lt[i][i]) << what << " irreflexive at " << i;
        for (size_t j = 0; j < n; ++j)
            for (size_t k = 0; k < n; ++k) {
                if (lt[i][j] && lt[j][k]) {
                    ASSERT_TRUE(lt[i][k]) << what << " transitive " << i << " " << j << " " << k;
                }
                if (equivalent(i, j) && equivalent(j, k)) {
                    ASSERT_TRUE(equivalent(i, k)) << what << " equivalence " << i << " " << j << " " << k;
                }
            }
    }
}

class ComparatorsTest : public ::testing::Test {
protected:
    void SetUp() override { wm::system::LocaleHandler::setSystemLocale(QLocale("en_US")); }
    void TearDown() override { wm::system::LocaleHandler::setSystemLocale(QLocale("en_US")); }

    void setDefaultCategory(int id) {
        m_globals->defaultCategory();
        m_pipe.deliver(QStringLiteral(R"({"listAdd":{"type":"global","elements":[)"
                                      R"({"name":"defaultCategory","value":%1}]}})")
                           .arg(id));
        iface::testing::turnLoop();
    }

    // Names from a few letters that collate differently per locale, with case and blanks.
    QString randomName() {
        static const QStringList st_pieces = {"a",
                                              "A",
                                              "z",
                                              "Z",
                                              QString::fromUtf8("\xc3\xa4"),
                                              QString::fromUtf8("\xc3\x84"),
                                              "o",
                                              " ",
                                              QString::fromUtf8("\xc3\xa9")};
        QString name;
        const int length = std::uniform_int_distribution<int>(0, 3)(m_random);
        for (int i = 0; i < length; ++i)
            name += st_pieces[std::uniform_int_distribution<int>(0, st_pieces.size() - 1)(m_random)];
        return name;
    }

    std::mt19937 m_random{20261214};
    pav::test::ListPipe m_pipe;
    QSharedPointer<pav::StatusManager> m_statuses{new pav::StatusManager(m_pipe.lists)};
    QSharedPointer<pav::GlobalsManager> m_globals{new pav::GlobalsManager(m_pipe.lists, m_statuses)};
};

TEST_F(ComparatorsTest, ContactsIgnoreCase) {
    const auto less = contactComparator();
    EXPECT_EQ(sortedNames<pav::Contact>({contact("carol"), contact("Bob"), contact("alice")}, less,
                                        [](const pav::Contact& c) { return c.name(); }),
              QStringList({"alice", "Bob", "carol"}));
    EXPECT_FALSE(less(contact("Ann"), contact("aNN")));
    EXPECT_FALSE(less(contact("aNN"), contact("Ann")));
}

TEST_F(ComparatorsTest, DefaultCategoryLastOrFirstAsTheGlobalsSayAtEachComparison) {
    const std::vector<pav::Category> categories = {{1, "Contacts", false}, {5, "Family", true}, {3, "work", true}};
    const auto name = [](const pav::Category& c) { return c.name(); };
    // Before the core has said, id 1 is the default.
    EXPECT_EQ(sortedNames(categories, categoryComparator(m_globals, LocaleManager::Handle(), false), name),
              QStringList({"Family", "work", "Contacts"}));
    EXPECT_EQ(sortedNames(categories, categoryComparator(m_globals, LocaleManager::Handle(), true), name),
              QStringList({"Contacts", "Family", "work"}));
    const auto last = categoryComparator(m_globals, LocaleManager::Handle(), false);
    setDefaultCategory(5);
    EXPECT_EQ(sortedNames(categories, last, name), QStringList({"Contacts", "work", "Family"}));
    const pav::Category family = categories[1];
    EXPECT_FALSE(last(family, family));
}

TEST_F(ComparatorsTest, CollatedNamesOfChannelsGroupsMembersAndRestores) {
    const QString ae = QString::fromUtf8("\xc3\xa4");
    wm::system::LocaleHandler::setSystemLocale(QLocale("sv_SE"));
    EXPECT_TRUE(channelComparator(LocaleManager::Handle())(channel("z"), channel(ae)));
    EXPECT_TRUE(groupComparator(LocaleManager::Handle())(group("z"), group(ae)));
    EXPECT_TRUE(groupRestoreStatusLessThan(restore("z"), restore(ae)));
    wm::system::LocaleHandler::setSystemLocale(QLocale("de_DE"));
    EXPECT_FALSE(channelLessThan(channel("z"), channel(ae)));
    EXPECT_TRUE(groupLessThan(group(ae), group("z")));
    EXPECT_FALSE(groupLessThan(group("z"), group(ae)));
    EXPECT_TRUE(groupRestoreStatusLessThan(restore(ae), restore("z")));
    // A member without a display name sorts by PIN.
    EXPECT_EQ(sortedNames<pav::GroupContact>({member("Zed", "1"), member("", "2a3b4c5d"), member("Bea", "2")},
                                             groupMemberContactComparator(LocaleManager::Handle()),
                                             [](const pav::GroupContact& c) { return c.name(); }),
              QStringList({"2a3b4c5d", "Bea", "Zed"}));
}

TEST_F(ComparatorsTest, GroupListHeadersByTypeThenSpecialLastThenCollatedText) {
    const auto less = groupListItemHeaderComparator(LocaleManager::Handle());
    const auto text = [](const pav::GroupListItemHeader& h) {
        return h.type.section('_', 1) + ":" + h.data.toMap().value("comparator").toString();
    };
    const std::vector<pav::GroupListItemHeader> headers = {header("HeaderType_Other", "b"),
                                                           header("HeaderType_AssignTo", "Zoe"),
                                                           header("HeaderType_Category", "No Category"),
                                                           header("HeaderType_AssignTo", "Not Assigned"),
                                                           header("HeaderType_Category", "Home"),
                                                           header("HeaderType_AssignTo", "adam"),
                                                           header("HeaderType_Other", "a")};
    EXPECT_EQ(sortedNames(headers, less, text),
              QStringList({"AssignTo:adam", "AssignTo:Zoe", "AssignTo:Not Assigned", "Category:Home",
                           "Category:No Category", "Other:a", "Other:b"}));
}

TEST_F(ComparatorsTest, EveryComparatorIsAStrictWeakOrderingOverGeneratedRecords) {
    const int count = 24;
    std::vector<pav::Contact> contacts;
    std::vector<pav::Category> categories;
    std::vector<pav::Channel> channels;
    std::vector<pav::Group> groups;
    std::vector<pav::GroupContact> members;
    std::vector<pav::GroupRestoreStatus> restores;
    std::vector<pav::GroupListItemHeader> headers;
    const QStringList types = {"HeaderType_AssignTo", "HeaderType_Category", "HeaderType_Other", ""};
    const QStringList texts = {"Not Assigned", "No Category"};
    std::uniform_int_distribution<int> small(0, 3);
    for (int i = 0; i < count; ++i) {
        contacts.push_back(contact(randomName()));
        categories.push_back({small(m_random), randomName(), true});
        channels.push_back(channel(randomName()));
        groups.push_back(group(randomName()));
        members.push_back(member(small(m_random) == 0 ? QString() : randomName(), randomName()));
        restores.push_back(restore(randomName()));
        headers.push_back(
            header(types[small(m_random)], small(m_random) < 2 ? texts[small(m_random) % 2] : randomName()));
    }
    for (const char* locale : {"sv_SE", "de_DE"}) {
        SCOPED_TRACE(locale);
        wm::system::LocaleHandler::setSystemLocale(QLocale(locale));
        const LocaleManager::Handle none;
        expectStrictWeakOrdering(contacts, contactComparator(), "contact");
        expectStrictWeakOrdering(categories, categoryComparator(m_globals, none, false), "category last");
        expectStrictWeakOrdering(categories, categoryComparator(m_globals, none, true), "category first");
        expectStrictWeakOrdering(channels, channelComparator(none), "channel");
        expectStrictWeakOrdering(groups, groupComparator(none), "group");
        expectStrictWeakOrdering(members, groupMemberContactComparator(none), "member");
        expectStrictWeakOrdering(restores, groupRestoreStatusComparator(none), "restore");
        expectStrictWeakOrdering(headers, groupListItemHeaderComparator(none), "header");
    }
}

}  // namespace
}  // namespace pavui
