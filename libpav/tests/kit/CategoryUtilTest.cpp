// Contact categories for the pages: the categories that hold a one-to-one chat (following
// conversations and members as they arrive), all categories in display order under named
// locales, the name check and the category of a contact. The managers read a scripted pipe.
#include "ModelSupport.h"

#include "pavui/DataModelAdapter.h"

#include "iface/WritableList.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pav/StatusManager.h"
#include "pavui/CategoryUtil.h"
#include "pavui/comparators.h"
#include "platform/system/LocaleHandler.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

QStringList names(const CategoryUtil::Categories& list) {
    QStringList out;
    for (int i = 0; i < list.size(); ++i) out << list.at(i).name();
    return out;
}

class CategoryUtilTest : public ::testing::Test {
protected:
    void SetUp() override { wm::system::LocaleHandler::setSystemLocale(QLocale("en_US")); }
    void TearDown() override { wm::system::LocaleHandler::setSystemLocale(QLocale("en_US")); }

    void categories(const QString& elements) {
        m_categoryList = m_contacts->categories();
        m_pipe.takeSent();  // the list's request leaves first
        m_pipe.deliver(R"({"listAll":{"type":"category"}})");
        m_pipe.deliver(
            QStringLiteral(R"({"listChunk":{"type":"category","elements":[%1],"last":true}})").arg(elements));
    }
    void members(int id, const QStringList& uris) {
        QStringList elements;
        for (const QString& uri : uris) elements << QStringLiteral(R"({"userUri":"%1"})").arg(uri);
        m_pipe.takeSent();
        m_pipe.deliver(QStringLiteral(R"({"listAll":{"type":"categoryContents","id":"%1"}})").arg(id));
        m_pipe.deliver(
            QStringLiteral(R"({"listChunk":{"type":"categoryContents","id":"%1","elements":[%2],"last":true}})")
                .arg(id)
                .arg(elements.join(',')));
    }
    static QString conversation(const QString& uri, const QStringList& participants, int messages) {
        return QStringLiteral(R"({"conversationUri":"%1","participants":["%2"],"numMessages":"%3"})")
            .arg(uri, participants.join(R"(",")"))
            .arg(messages);
    }
    void conversations(const QStringList& elements) {
        m_conversations->conversations();
        m_pipe.takeSent();
        m_pipe.deliver(R"({"listAll":{"type":"conversation"}})");
        m_pipe.deliver(QStringLiteral(R"({"listChunk":{"type":"conversation","elements":[%1],"last":true}})")
                           .arg(elements.join(',')));
    }
    void setDefaultCategory(int id) {
        m_globals->defaultCategory();
        m_pipe.deliver(
            QStringLiteral(R"({"listAdd":{"type":"global","elements":[{"name":"defaultCategory","value":%1}]}})")
                .arg(id));
        iface::testing::turnLoop();
    }

    pav::test::ListPipe m_pipe;
    QSharedPointer<pav::ContactManager> m_contacts{new pav::ContactManager(m_pipe.lists)};
    // The list lives while somebody holds it.
    pav::ContactManager::CategoryList::Handle m_categoryList;
    QSharedPointer<pav::ConversationManager> m_conversations{new pav::ConversationManager(m_pipe.lists)};
    QSharedPointer<pav::StatusManager> m_statuses{new pav::StatusManager(m_pipe.lists)};
    QSharedPointer<pav::GlobalsManager> m_globals{new pav::GlobalsManager(m_pipe.lists, m_statuses)};
};

TEST_F(CategoryUtilTest, CategoriesWithOneToOneChatsFollowChatsAndMembers) {
    categories(R"({"id":1,"name":"Contacts"},{"id":2,"name":"Work"},{"id":3,"name":"Family"})");
    CategoryUtil util(m_contacts, m_conversations);
    const CategoryUtil::Categories withChats = util.categories();
    EXPECT_EQ(names(withChats), QStringList()) << "no conversations";

    conversations({conversation("c:ann", {"u:ann"}, 0), conversation("c:group", {"u:bob", "u:carl"}, 4),
                   conversation("c:bob", {"u:bob"}, 2)});
    members(2, {"u:bob", "u:carl"});
    members(3, {"u:ann"});
    EXPECT_EQ(names(withChats), QStringList{"Work"}) << "members of 1 still loading; Family's chat has no message";
    members(1, {"u:bob"});
    EXPECT_EQ(names(withChats), (QStringList{"Contacts", "Work"})) << "the group chat counts for none";

    conversations({conversation("c:ann", {"u:ann"}, 1), conversation("c:group", {"u:bob", "u:carl"}, 4)});
    EXPECT_EQ(names(withChats), QStringList{"Family"}) << "a first message; bob's chat gone";
}

TEST_F(CategoryUtilTest, SortedCategoriesHelpersAndNames) {
    categories(QString::fromUtf8(R"({"id":1,"name":"Zoo"},{"id":2,"name":"ärende"},{"id":3,"name":"Bravo"},)"
                                 R"({"id":4,"name":"bravo"},{"id":5,"name":"Alpha"})"));
    setDefaultCategory(1);
    const CategoryUtil::Categories all(m_contacts->categories().data());
    const CategoryUtil::Categories first =
        CategoryUtil::sortedCategories(all, m_globals, LocaleManager::Handle(), true);
    const CategoryUtil::Categories last =
        CategoryUtil::sortedCategories(all, m_globals, LocaleManager::Handle(), false);
    const QString arende = QString::fromUtf8("ärende");
    EXPECT_EQ(names(first).first(), "Zoo") << "the default first although its name sorts last";
    EXPECT_EQ(names(last).last(), "Zoo");
    // Names compare ignoring case, by code units and not by the locale's collation: ä after z.
    EXPECT_EQ(names(last).first(), "Alpha");
    EXPECT_TRUE(names(last).mid(1, 2).contains("Bravo") && names(last).mid(1, 2).contains("bravo"));
    EXPECT_EQ(names(last).at(3), arende);

    // A view kept by its caller is sorted anew when the locale or the default category changes.
    const LocaleManager::Handle locale(new LocaleManager);
    const CategoryUtil::Categories kept = CategoryUtil::sortedCategories(all, m_globals, locale, false);
    pav::DataModelAdapter<pav::Category>* model = new pav::DataModelAdapter<pav::Category>(kept);
    pavtest::MirroredList view(model);
    pavtest::ModelSignals modelSignals(model);
    wm::system::LocaleHandler::setSystemLocale(QLocale("sv_SE"));
    locale->notifyObservers();
    iface::testing::turnLoop();
    EXPECT_EQ(modelSignals.take().filter("changed").size(), 1) << "sorted anew";
    EXPECT_EQ(names(kept), names(last)) << "the same order under sv_SE";
    EXPECT_EQ(view.compare(), QString());
    setDefaultCategory(5);
    EXPECT_EQ(modelSignals.take().filter("changed").size(), 1);
    EXPECT_EQ(names(kept).mid(2), (QStringList{"Zoo", arende, "Alpha"}));
    EXPECT_EQ(view.compare(), QString());
    EXPECT_EQ(names(last).last(), "Alpha") << "a view without a locale manager follows the default id too";

    EXPECT_TRUE(CategoryUtil::categoryNameExists(m_contacts, "ALPHA"));
    EXPECT_FALSE(CategoryUtil::categoryNameExists(m_contacts, "Alph"));

    // Member lists live while somebody holds them, as a page's views do.
    QList<pav::ContactManager::UriList::Handle> held;
    for (int id = 1; id <= 5; ++id) held << m_contacts->categoryContents(id);
    members(3, {"u:ann"});
    members(4, {"u:bob"});
    EXPECT_EQ(CategoryUtil::categoryOfContact(m_contacts, "u:ann").id(), 3) << "lists still loading hold nobody";
    EXPECT_EQ(CategoryUtil::categoryOfContact(m_contacts, "u:bob").id(), 4);
    EXPECT_EQ(CategoryUtil::categoryOfContact(m_contacts, "u:nobody"), pav::Category());
    EXPECT_EQ(CategoryUtil::displayName(pav::Category(1, "Zoo", false), 1), "Contacts");
    EXPECT_EQ(CategoryUtil::displayName(pav::Category(2, "Work", true), 1), "Work");
}

TEST(CategoryComparatorTest, AStrictWeakOrder) {
    pav::test::ListPipe pipe;
    QSharedPointer<pav::StatusManager> statuses(new pav::StatusManager(pipe.lists));
    QSharedPointer<pav::GlobalsManager> globals(new pav::GlobalsManager(pipe.lists, statuses));
    const int defaultId = globals->defaultCategory();
    const pav::Category fallback(defaultId, "Contacts", false), work(7, "Work", true), upper(8, "WORK", true);
    for (bool defaultFirst : {true, false}) {
        SCOPED_TRACE(defaultFirst);
        const auto less = categoryComparator(globals, LocaleManager::Handle(), defaultFirst);
        EXPECT_FALSE(less(fallback, fallback)) << "irreflexive for the default too";
        EXPECT_FALSE(less(work, upper));
        EXPECT_FALSE(less(upper, work)) << "names differing only in case compare equal";
        EXPECT_NE(less(fallback, work), less(work, fallback));
        EXPECT_EQ(less(fallback, work), defaultFirst);
    }
}

}  // namespace
}  // namespace pavui
