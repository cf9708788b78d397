// The channel list's sections on a list view: owned channels first, then those only subscribed,
// each by collated name; empty sections hidden; channels moving between sections, renamed or
// flagged; and the record equality that tells one changed channel from another.
#include "ModelSupport.h"

#include "iface/tests/listsupport.h"
#include "iface/tests/support.h"
#include "pavui/channels/channelSections.h"
#include "platform/system/LocaleHandler.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using iface::testing::SourceList;

// "o" owned, "s" subscribed, "os" both, "" neither.
pav::Channel channel(const QString& uri, const QString& name, const QString& flags) {
    pav::Channel c;
    c.editFields().uri = uri;
    c.editFields().displayName = name;
    c.editFields().isOwner = flags.contains('o');
    c.editFields().isSubscriber = flags.contains('s');
    return c;
}

// "key: name name | key: name" as the model shows it.
QString shown(ChannelSections& model) {
    QStringList sections;
    for (int s = 0; s < model.childCount({}); ++s) {
        QStringList names;
        for (int i = 0; i < model.childCount({s}); ++i) {
            const QVariant item = model.data({s, i});
            EXPECT_EQ(model.itemType({s, i}), "pav::Channel");
            names << item.value<pav::Channel>().fields().displayName;
        }
        EXPECT_EQ(model.data({s}).toString(), model.itemType({s}));
        sections << model.itemType({s}) + ": " + names.join(' ');
    }
    return sections.join(" | ");
}

class ChannelSectionsTest : public ::testing::Test {
protected:
    void SetUp() override { wm::system::LocaleHandler::setSystemLocale(QLocale("en_US")); }

    void show(const QList<pav::Channel>& channels) {
        m_source = SourceList<pav::Channel>::create(channels);
        m_model = createChannelSections(m_source, LocaleManager::Handle());
        m_view = std::make_unique<pavtest::MirroredList>(m_model);
    }
    // The model's answers, checked against the list view's rows.
    QString rows() {
        EXPECT_EQ(m_view->compare(), QString());
        return shown(*m_model);
    }

    SourceList<pav::Channel>::Handle m_source;
    ChannelSections* m_model = nullptr;
    std::unique_ptr<pavtest::MirroredList> m_view;
};

TEST_F(ChannelSectionsTest, SectionsOfTheFirstList) {
    const struct {
        const char* name;
        QList<pav::Channel> channels;
        QString expected;
    } cases[] = {
        {"no channels: no sections", {}, ""},
        {"neither owned nor subscribed: no sections", {channel("c1", "News", "")}, ""},
        {"only subscribed: the one section first", {channel("c1", "News", "s")}, "pav::Channel::Subscribed: News"},
        {"owned and subscribed: listed once, as owned",
         {channel("c1", "Mine", "os"), channel("c2", "News", "s")},
         "pav::Channel::Admin: Mine | pav::Channel::Subscribed: News"},
        {"collation decides case, not code units",
         {channel("c1", "Beta", "o"), channel("c2", "alpha", "o"), channel("c3", "Gamma", "s")},
         "pav::Channel::Admin: alpha Beta | pav::Channel::Subscribed: Gamma"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.channels);
        EXPECT_EQ(m_model->hasChildren({}), true);
        EXPECT_EQ(rows(), c.expected);
    }
}

TEST_F(ChannelSectionsTest, ChangesReachTheirSections) {
    show({channel("c1", "Delta", "s"), channel("c2", "Bravo", "s"), channel("c3", "Echo", "o")});
    ASSERT_EQ(rows(), "pav::Channel::Admin: Echo | pav::Channel::Subscribed: Bravo Delta");

    m_source->updateAt(0, channel("c1", "Alpha", "s"));
    EXPECT_EQ(rows(), "pav::Channel::Admin: Echo | pav::Channel::Subscribed: Alpha Bravo") << "a rename re-sorts";

    m_source->updateAt(1, channel("c2", "Bravo", "os"));
    EXPECT_EQ(rows(), "pav::Channel::Admin: Bravo Echo | pav::Channel::Subscribed: Alpha") << "now owned";

    m_source->updateAt(0, channel("c1", "Alpha", ""));
    EXPECT_EQ(rows(), "pav::Channel::Admin: Bravo Echo") << "unsubscribed: the section goes";

    m_source->insertAt(0, channel("c4", "Foxtrot", "s"));
    EXPECT_EQ(rows(), "pav::Channel::Admin: Bravo Echo | pav::Channel::Subscribed: Foxtrot") << "and comes back";

    m_source->reset({});
    EXPECT_EQ(rows(), "");
}

TEST_F(ChannelSectionsTest, ANewPostFlagIsAChange) {
    pav::Channel flagged = channel("c1", "News", "s");
    const pav::Channel plain = flagged;
    EXPECT_EQ(flagged, plain);
    flagged.editFields().hasNewPost = true;
    EXPECT_NE(flagged, plain);

    show({plain});
    ASSERT_EQ(rows(), "pav::Channel::Subscribed: News");
    pavtest::ModelSignals told(m_model);
    m_source->reset({flagged});
    EXPECT_EQ(m_model->data({0, 0}).value<pav::Channel>().fields().hasNewPost, true);
    EXPECT_EQ(told.take(), QStringList{"updated [0,0]"}) << "the cached list narrows the change to one item";
    EXPECT_EQ(m_view->compare(), QString());
}

}  // namespace
}  // namespace pavui
