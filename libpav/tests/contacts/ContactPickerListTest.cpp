// The multiple contact picker's list: the contact's value semantics, the exclusion, the typed
// search (literal, at word starts), the order by name ignoring case, and the all-added label.
#include "ModelSupport.h"
#include "contacts/ContactTestSupport.h"

#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/comparators.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using iface::testing::SourceList;
using pavtest::names;
using pavtest::person;

TEST(ContactSemanticsTest, EveryFieldCountsAndTheHashIsTheUris) {
    const pav::Contact base = person("u:1", "Ann", "2a");
    const struct {
        const char* field;
        std::function<void(pav::Contact&)> change;
    } cases[] = {
        {"uri", [](pav::Contact& c) { c.setUri("u:2"); }},
        {"avatarHash", [](pav::Contact& c) { c.setAvatarHash("h"); }},
        {"pins",
         [](pav::Contact& c) {
             c.setPins({"2a", "2b"});
         }},
        {"emailAddress", [](pav::Contact& c) { c.setEmailAddress("a@b"); }},
        {"displayName", [](pav::Contact& c) { c.setDisplayName("ann"); }},
        {"nickname", [](pav::Contact& c) { c.setNickname("A"); }},
        {"personalMessage", [](pav::Contact& c) { c.setPersonalMessage("m"); }},
        {"personalMessageTpaUri", [](pav::Contact& c) { c.setPersonalMessageTpaUri("t"); }},
        {"currentStatus", [](pav::Contact& c) { c.setCurrentStatus("s"); }},
        {"showBusy", [](pav::Contact& c) { c.setShowBusy(true); }},
        {"personalMessageTimestamp", [](pav::Contact& c) { c.setPersonalMessageTimestamp(1); }},
        {"nowPlayingMessage", [](pav::Contact& c) { c.setNowPlayingMessage("n"); }},
        {"showLocationTimezone", [](pav::Contact& c) { c.setShowLocationTimezone(true); }},
        {"location", [](pav::Contact& c) { c.setLocation("l"); }},
        {"timezone", [](pav::Contact& c) { c.setTimezone("z"); }},
        {"blockRecentUpdates", [](pav::Contact& c) { c.setBlockRecentUpdates(true); }},
        {"ecoid", [](pav::Contact& c) { c.setEcoid("e"); }},
        {"maxVcardSize", [](pav::Contact& c) { c.setMaxVcardSize(1); }},
        {"isPlaceholder", [](pav::Contact& c) { c.editFields().placeholder = false; }},
        {"installedApps", [](pav::Contact& c) { c.setInstalledApps({"app"}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        pav::Contact changed = base;
        c.change(changed);
        EXPECT_NE(changed, base);
    }
    pav::Contact copy = person("u:1", "Ann", "2a");
    EXPECT_EQ(copy, base);
    EXPECT_EQ(hash_value(copy), hash_value(base));
    EXPECT_EQ(boost::hash<pav::Contact>()(base), ::hash_value(QString("u:1")));
    EXPECT_EQ(pav::variantOf(base).typeName(), QString("pav::Contact"));
}

TEST(ContactSemanticsTest, ExclusionIsExactAndOrderIgnoresCase) {
    const QStringList excluded{"u:Ann"};
    EXPECT_FALSE(contactNotInList(excluded, person("u:Ann", "Ann")));
    EXPECT_TRUE(contactNotInList(excluded, person("u:ann", "Ann"))) << "another letter case is offered";
    EXPECT_TRUE(contactNotInList({}, person("u:Ann", "Ann")));
    EXPECT_TRUE(contactLessThan(person("1", "alice"), person("2", "Bob")));
    EXPECT_FALSE(contactLessThan(person("1", "ALICE"), person("2", "alice")));
    EXPECT_FALSE(contactLessThan(person("1", "alice"), person("2", "ALICE")));
    const pav::Contact typed = searchContact("bo");
    EXPECT_EQ(typed.displayName(), "bo");
    EXPECT_EQ(typed.pins(), QStringList{QString()});
    EXPECT_TRUE(typed.installedApps().isEmpty());
}

class ContactPickerViewsTest : public ::testing::Test {
protected:
    ContactList build(const QStringList& excluded) {
        m_list = contactPickerList(m_source, excluded, m_search.key, m_search.algorithm);
        m_model = new pav::DataModelAdapter<pav::Contact>(m_list);
        m_view.reset(new pavtest::MirroredList(m_model));
        m_signals.reset(new pavtest::ModelSignals(m_model));
        return m_list;
    }

    SourceList<pav::Contact>::Handle m_source = SourceList<pav::Contact>::create(
        {person("u:bob", "bob"), person("u:alice", "Alice"), person("u:carl", "Carl")});
    pavtest::ContactSearch m_search;
    ContactList m_list;
    pav::DataModelAdapter<pav::Contact>* m_model = nullptr;
    std::unique_ptr<pavtest::MirroredList> m_view;
    std::unique_ptr<pavtest::ModelSignals> m_signals;
};

TEST_F(ContactPickerViewsTest, TypedTextNarrowsAndClearingShowsAllByNameIgnoringCase) {
    QObject page;
    EXPECT_EQ(allAddedLabelMonitor(&page, build({}), {}), nullptr);
    EXPECT_EQ(names(m_list), (QStringList{"Alice", "bob", "Carl"}));
    m_search.type("B");
    EXPECT_EQ(names(m_list), QStringList{"bob"});
    EXPECT_EQ(m_view->compare(), QString());
    m_search.type("");
    EXPECT_EQ(names(m_list), (QStringList{"Alice", "bob", "Carl"}));
    EXPECT_EQ(m_view->compare(), QString());
    iface::testing::turnLoop();
    EXPECT_FALSE(page.property("visibleAllAddedLabel").isValid()) << "no monitor without exclusions";
    EXPECT_EQ(pav::metaTypeName<pav::Contact>(), "pav::Contact");
    EXPECT_STREQ(m_model->data({0}).typeName(), "pav::Contact");
}

TEST_F(ContactPickerViewsTest, SearchTakesTheTypedTextLiterallyAtWordStarts) {
    m_source->reset({person("1", "Anna(work)"), person("2", "a.b Smith"), person("3", "axb Jones"),
                     person("4", "Joe Bloggs"), person("5", "(home) Lo")});
    build({});
    // A parenthesis or a full stop is itself, and stands at a word start after a letter.
    const struct {
        const char* typed;
        QStringList shown;
    } cases[] = {
        {"(", {"Anna(work)"}},
        {"a.b", {"a.b Smith"}},
        {".", {"a.b Smith"}},
        {"bl", {"Joe Bloggs"}},
        {"oggs", {}},
        {"ANN", {"Anna(work)"}},
        {"a.b sm", {"a.b Smith"}},
        {"lo", {"(home) Lo"}},
        {"", {"(home) Lo", "a.b Smith", "Anna(work)", "axb Jones", "Joe Bloggs"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m_search.type(c.typed);
        EXPECT_EQ(names(m_list), c.shown);
        EXPECT_EQ(m_view->compare(), QString());
    }
}

TEST_F(ContactPickerViewsTest, TheAllAddedLabelFollowsAnEmptyList) {
    QObject page;
    build({"u:bob", "u:alice", "u:carl"});
    iface::ObservableMonitor* monitor = allAddedLabelMonitor(&page, m_list, {"u:bob", "u:alice", "u:carl"});
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->parent(), &page);
    EXPECT_EQ(names(m_list), QStringList());
    iface::testing::turnLoop();
    EXPECT_EQ(page.property("visibleAllAddedLabel"), QVariant(true));
    m_search.type("d");
    m_source->insertAt(0, person("u:dave", "Dave"));
    iface::testing::turnLoop();
    EXPECT_EQ(page.property("visibleAllAddedLabel"), QVariant(false));
    EXPECT_EQ(names(m_list), QStringList{"Dave"});
    EXPECT_EQ(m_view->compare(), QString());
}

TEST_F(ContactPickerViewsTest, UnchangedResendsAreSilentAndRealChangesMoveOrLeave) {
    build({});
    m_signals->take();
    m_source->reset({person("u:bob", "bob"), person("u:alice", "Alice"), person("u:carl", "Carl")});
    EXPECT_EQ(m_signals->take(), QStringList()) << "the cached list narrows an unchanged bulk change";

    pav::Contact real = person("u:bob", "bob");
    real.editFields().placeholder = false;
    m_source->reset({real, person("u:alice", "Alice"), person("u:carl", "Carl")});
    EXPECT_FALSE(m_signals->take().isEmpty()) << "the placeholder flag alone is a change";
    EXPECT_EQ(m_view->compare(), QString());

    m_source->updateAt(0, person("u:bob", "Zed"));
    EXPECT_EQ(names(m_list), (QStringList{"Alice", "Carl", "Zed"}));
    EXPECT_EQ(m_view->compare(), QString());
    m_search.type("c");
    m_source->updateAt(2, person("u:carl", "Karl"));
    EXPECT_EQ(names(m_list), QStringList());
    EXPECT_EQ(m_view->compare(), QString());
}

}  // namespace
}  // namespace pavui
