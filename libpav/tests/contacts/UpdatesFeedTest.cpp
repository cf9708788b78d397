// The updates feed: which contact updates it shows, the three kinds of entries merged newest first,
// a contact's now-playing updates folded into one section, the filters, the filter drop-down's
// entries, and the feed element's value semantics.
#include "ModelSupport.h"

#include "iface/tests/listsupport.h"
#include "iface/tests/support.h"
#include "pav/Category.h"
#include "pav/GlobalsManager.h"
#include "pav/MetaType.h"
#include "pavui/contacts/RecentUpdatesFeed.h"
#include "pavui/contacts/UpdatesFilterList.h"
#include "pavui/contacts/updatesFeed.h"

#include <gtest/gtest.h>

#include <boost/bind/bind.hpp>

#include <memory>

namespace pavui {
namespace {

using namespace boost::placeholders;
using iface::testing::SourceList;

pav::RecentUpdate update(const QString& id, const QString& user, const QString& type, const QString& newData,
                         qint64 timestamp, const QString& tpaUri = QString()) {
    pav::RecentUpdate u;
    u.editFields().id = id;
    u.editFields().userUri = user;
    u.editFields().type = type;
    u.editFields().newData = newData;
    u.editFields().timestamp = timestamp;
    u.editFields().tpaUri = tpaUri;
    return u;
}

// The groups service counts milliseconds; the feed's times are seconds.
pav::GroupTimelineUpdateElement groupUpdate(const QString& id, qint64 seconds) {
    pav::GroupTimelineUpdateElement g;
    g.editFields().updateId = id;
    g.editFields().timestamp = seconds * 1000;
    return g;
}

pav::ChannelPost post(const QString& id, qint64 timePosted) {
    pav::ChannelPost p;
    p.editFields().id = id;
    p.editFields().timePosted = timePosted;
    return p;
}

// The id of the wrapped record.
QString idOf(const UpdatesElement& e) {
    if (e.kind == groupUpdateKind()) return e.groupUpdate.updateId();
    return e.kind == channelPostKind() ? e.channelPost.id() : e.recentUpdate.id();
}

QStringList ids(const RecentUpdatesFeed::Elements& list) {
    QStringList out;
    for (int i = 0; i < list->size(); ++i) out << idOf(list->at(i));
    return out;
}

// "header(child child) header()" of the sections as the model holds them.
QString sections(SectionDataModel<UpdatesElement>& model) {
    QStringList out;
    for (int s = 0; s < model.childCount({}); ++s) {
        const QVariant header = model.data({s});
        EXPECT_STREQ(header.typeName(), "pavui::Section<pavui::UpdatesElement>");
        const QList<UpdatesElement> items = header.value<Section<UpdatesElement>>().items;
        QStringList children;
        for (int j = 1; j < items.size(); ++j) children << idOf(items.at(j));
        out << idOf(items.value(0)) + "(" + children.join(' ') + ")";
    }
    return out.join(' ');
}

struct Facts {
    iface::testing::CellRef music = iface::testing::makeCell(1);
    RecentUpdateFacts facts() const {
        const iface::testing::CellRef option = music;
        return RecentUpdateFacts{
            [](const QString& uri) { return uri == "me" ? pav::GlobalsManager::Me : pav::GlobalsManager::NotMe; },
            [](const QString& uri) { return uri == "blocked"; }, [option] { return option->get() != 0; }};
    }
};

TEST(RecentUpdateVisibility, Rules) {
    const struct {
        const char* name;
        pav::RecentUpdate update;
        bool music;
        bool shown;
    } cases[] = {
        {"the local user's name", update("1", "me", "DisplayName", "Me", 1), true, false},
        {"the local user's song", update("1", "me", "NowPlayingMessage", "Song", 1), true, false},
        {"a blocked contact", update("1", "blocked", "DisplayName", "B", 1), true, false},
        {"an empty personal message", update("1", "bob", "PersonalMessage", "", 1), true, false},
        {"an empty personal message, core spelling", update("1", "bob", "PERSONAL_MESSAGE", "", 1), true, false},
        {"a personal message", update("1", "bob", "PersonalMessage", "Out fishing", 1), true, true},
        {"a song, music on", update("1", "bob", "NowPlayingMessage", "Song", 1), true, true},
        {"a song, core spelling, music on", update("1", "bob", "NOW_PLAYING_MESSAGE", "Song", 1), true, true},
        {"a song, music off", update("1", "bob", "NowPlayingMessage", "Song", 1), false, false},
        {"a new picture, music off", update("1", "bob", "DisplayPicture", "", 1), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Facts facts;
        facts.music->set(c.music);
        EXPECT_EQ(isVisibleRecentUpdate(c.update, facts.facts()), c.shown);
    }
    RecentUpdateFacts undecided = Facts().facts();
    undecided.isMe = [](const QString&) { return int(pav::GlobalsManager::Undecided); };
    EXPECT_TRUE(isVisibleRecentUpdate(update("1", "me", "DisplayName", "Me", 1), undecided))
        << "only a known local user is hidden";
}

class UpdatesFeedTest : public ::testing::Test {
protected:
    UpdatesFeedTest() : m_feed(m_updates, boost::bind(&UpdatesFeedTest::prv_visible, this, _1), m_timeline, m_posts) {}

    // The list view shows the model; the model's sections, checked against the rows.
    QString shown() {
        EXPECT_EQ(m_view->compare(), QString());
        return sections(*m_model);
    }
    void showModel() {
        m_model = m_feed.createModel();
        m_view = std::make_unique<pavtest::MirroredList>(m_model);
    }

    bool prv_visible(const pav::RecentUpdate& u) { return isVisibleRecentUpdate(u, m_facts.facts()); }

    Facts m_facts;
    SourceList<pav::RecentUpdate>::Handle m_updates = SourceList<pav::RecentUpdate>::create();
    SourceList<pav::GroupTimelineUpdateElement>::Handle m_timeline =
        SourceList<pav::GroupTimelineUpdateElement>::create();
    SourceList<pav::ChannelPost>::Handle m_posts = SourceList<pav::ChannelPost>::create();
    RecentUpdatesFeed m_feed;
    SectionDataModel<UpdatesElement>* m_model = nullptr;
    std::unique_ptr<pavtest::MirroredList> m_view;
};

TEST_F(UpdatesFeedTest, ThreeSourcesNewestFirst) {
    m_updates->insertAt(0, update("u1", "bob", "DisplayName", "Bob", 30));
    m_updates->insertAt(1, update("u2", "me", "DisplayName", "Me", 60));
    m_timeline->insertAt(0, groupUpdate("g1", 50));
    m_posts->insertAt(0, post("p1", 40));
    showModel();
    EXPECT_EQ(ids(m_feed.sorted()), QStringList({"g1", "p1", "u1"})) << "never the local user";
    EXPECT_EQ(shown(), "g1() p1() u1()");
    EXPECT_STREQ(m_model->data({0}).value<Section<UpdatesElement>>().items.value(0).kind.toLatin1().constData(),
                 "pav::GroupTimelineUpdateElement");

    m_posts->insertAt(0, post("p2", 70));
    m_updates->removeAt(0);
    EXPECT_EQ(shown(), "p2() g1() p1()");
}

TEST_F(UpdatesFeedTest, SongsFollowTheOption) {
    m_updates->insertAt(0, update("u1", "bob", "NowPlayingMessage", "Song", 30));
    m_updates->insertAt(1, update("u2", "bob", "PersonalMessage", "", 40));
    m_updates->insertAt(2, update("u3", "bob", "PersonalMessage", "Hi", 20));
    showModel();
    EXPECT_EQ(shown(), "u1() u3()");
    m_facts.music->set(0);
    EXPECT_EQ(shown(), "u3()");
    m_facts.music->set(1);
    EXPECT_EQ(shown(), "u1() u3()");
}

TEST_F(UpdatesFeedTest, ACloseRunOfSongsFoldsUnderTheNewest) {
    for (const qint64 t : {1000, 1100, 1200})
        m_updates->insertAt(0, update(QString("s%1").arg(t), "bob", "NowPlayingMessage", "Song", t));
    m_updates->insertAt(0, update("n", "bob", "DisplayName", "Bob", 1150));
    showModel();
    EXPECT_EQ(shown(), "s1200(s1100 s1000) n()") << "an entry of another kind in between keeps the fold";

    m_updates->insertAt(0, update("s1600", "bob", "NowPlayingMessage", "Song", 1600));
    EXPECT_EQ(shown(), "s1600() s1200(s1100 s1000) n()") << "400 after the newest: a section of its own";

    m_updates->insertAt(0, update("a1", "ann", "NowPlayingMessage", "Song", 1190));
    EXPECT_EQ(shown(), "s1600() s1200(s1100 s1000) a1() n()") << "another contact's song";
}

TEST_F(UpdatesFeedTest, FiltersPickKinds) {
    m_updates->insertAt(0, update("u1", "bob", "DisplayName", "Bob", 30));
    m_updates->insertAt(1, update("t1", "bob", "DisplayName", "Bob", 35, "tpa:1"));
    m_updates->insertAt(2, update("u2", "cat", "DisplayName", "Cat", 25));
    m_timeline->insertAt(0, groupUpdate("g1", 50));
    m_posts->insertAt(0, post("p1", 40));
    const auto inFamily = [](int id, const QString& uri) { return id == 7 && uri == "cat"; };
    const struct {
        int filter;
        QStringList shown;
    } cases[] = {
        {GroupUpdates, {"g1"}},
        {AllUpdates, {"g1", "p1", "t1", "u1", "u2"}},
        {ContactUpdates, {"u1", "u2"}},
        {ChannelUpdates, {"p1"}},
        {7, {"u2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        m_feed.setFilter(boost::bind(&matchesUpdatesFilter, _1, c.filter, inFamily));
        EXPECT_EQ(ids(m_feed.shown()), c.shown);
        showModel();
        EXPECT_EQ(m_view->compare(), QString());
    }
    m_timeline->insertAt(0, groupUpdate("g2", 10));
    EXPECT_EQ(ids(m_feed.shown()), QStringList({"u2"}));
    EXPECT_EQ(ids(m_feed.sorted()), QStringList({"g1", "p1", "t1", "u1", "u2", "g2"}));
}

TEST(UpdatesFilterList, FixedEntriesThenCategories) {
    auto categories = SourceList<pav::Category>::create({pav::Category(7, "Family", true)});
    UpdatesFilterList filters(categories);
    std::unique_ptr<pav::DataModelAdapter<pav::Category>> model(filters.createModel());
    QStringList shown;
    for (int i = 0; i < model->childCount({}); ++i) {
        const auto category = model->data({i}).value<pav::Category>();
        shown << QString("%1 %2").arg(category.id()).arg(category.name());
    }
    EXPECT_EQ(shown, QStringList({"-1 All", "-2 PAV Contacts", "-3 PAV Groups", "-4 Channels", "7 Family"}));
    categories->insertAt(0, pav::Category(3, "Work", true));
    EXPECT_EQ(filters.entries()->at(4).name(), "Work");
    iface::testing::turnLoop();
    EXPECT_EQ(filters.entries()->size(), 6);
}

TEST(UpdatesElement, KindsEqualityAndHash) {
    const pav::RecentUpdate contactUpdate = update("1", "bob", "DisplayName", "Bob", 5);
    const struct {
        const char* name;
        UpdatesElement element;
        const char* kind;
    } cases[] = {
        {"contact update", toUpdatesElement(contactUpdate), "pav::RecentUpdate"},
        {"application update", toUpdatesElement(update("1", "bob", "Status", "x", 5, "tpa:1")), "pav::TpaUpdate"},
        {"group entry", toUpdatesElement(groupUpdate("1", 5)), "pav::GroupTimelineUpdateElement"},
        {"channel post", toUpdatesElement(post("1", 5)), "pav::ChannelPost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.element.kind, c.kind);
        EXPECT_EQ(c.element.time(), 5);
        const QVariant variant = pav::variantOf(c.element);
        EXPECT_STREQ(variant.typeName(), "pavui::UpdatesElement");
        EXPECT_EQ(variant.value<UpdatesElement>(), c.element);
        for (const auto& other : cases) {
            if (&other != &c) {
                EXPECT_NE(c.element, other.element) << other.name;
            }
        }
    }

    UpdatesElement relabelled = toUpdatesElement(contactUpdate);
    relabelled.kind = tpaUpdateKind();
    EXPECT_EQ(relabelled, toUpdatesElement(contactUpdate)) << "the kind is not compared";
    EXPECT_EQ(hash_value(toUpdatesElement(contactUpdate)),
              hash_value(toUpdatesElement(pav::RecentUpdate(contactUpdate))));
    EXPECT_EQ(hash_value(toUpdatesElement(groupUpdate("g", 1))), hash_value(toUpdatesElement(groupUpdate("g", 2))))
        << "only the id is hashed";
    EXPECT_NE(hash_value(toUpdatesElement(post("p", 1))), hash_value(toUpdatesElement(post("q", 1))));
    EXPECT_EQ(UpdatesElement().recentUpdate.timestamp(), 0);
}

TEST(UpdatesFeedFunctions, SectionsAndOrder) {
    const auto song = [](const QString& user, qint64 t) {
        return toUpdatesElement(update("s", user, "NowPlayingMessage", "x", t));
    };
    EXPECT_EQ(updatesSectionKey(song("bob", 1)), "bobNowPlayingMessage");
    EXPECT_EQ(updatesSectionKey(toUpdatesElement(update("s", "bob", "NOW_PLAYING_MESSAGE", "x", 1))), "");
    EXPECT_EQ(updatesSectionKey(toUpdatesElement(post("p", 1))), "");
    EXPECT_TRUE(isSameUpdatesSection(song("bob", 1000), song("bob", 1299)));
    EXPECT_FALSE(isSameUpdatesSection(song("bob", 1000), song("bob", 1300)));
    EXPECT_FALSE(isSameUpdatesSection(song("bob", 1000), song("ann", 1100)));
    EXPECT_TRUE(isNewerUpdate(toUpdatesElement(groupUpdate("g", 9)), toUpdatesElement(post("p", 8))));
    EXPECT_FALSE(isNewerUpdate(toUpdatesElement(post("p", 8)), song("bob", 8)));
}

}  // namespace
}  // namespace pavui
