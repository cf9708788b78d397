// The conference banner over a scripted core: its members follow the conversation's participants
// (order counts), the count stops at "99+", and a tapped participant opens the profile.
#include "BubbleFixture.h"
#include "pavui/chats/ConferenceBanner.h"
#include "platform/rillwork/ListView.h"

#include <QtTest/QSignalSpy>

#include <memory>

namespace pavui {
namespace {

class ConferenceBannerTest : public pav::test::BubbleFixture {
protected:
    void TearDown() override {
        m_banner.reset();
        BubbleFixture::TearDown();
    }
    void putConference(const QStringList& participants) {
        m_core.put("conversation", {{"conversationUri", "c1"},
                                    {"isConference", true},
                                    {"participants", QJsonArray::fromStringList(participants)}});
    }
    void makeBanner() {
        m_banner.reset(
            new ConferenceBanner("c1", PageContext{{}, {}, m_services},
                                 [this](const PageContext&, const ViewProfileParams& params) { m_opened << params; }));
        m_changes.reset(new QSignalSpy(m_banner->participants().data(), &iface::ObservableListBase::itemsChanged));
    }
    bool showsMembers(const QString& count) {
        return m_core.waitFor([&] { return text(m_banner.get(), "numMembers") == count; });
    }
    static QStringList users(int n) {
        QStringList uris;
        for (int i = 0; i < n; ++i) uris << QString("pavpim://user/id/%1").arg(i);
        return uris;
    }
    wm::rillwork::ListView* list() const { return child<wm::rillwork::ListView>(m_banner.get(), "conferenceMembers"); }

    std::unique_ptr<ConferenceBanner> m_banner;
    std::unique_ptr<QSignalSpy> m_changes;
    QList<ViewProfileParams> m_opened;
};

TEST_F(ConferenceBannerTest, AnUnknownConversationHasNoMembers) {
    makeBanner();
    iface::testing::turnLoop();
    EXPECT_EQ(text(m_banner.get(), "numMembers"), "0");
}

TEST_F(ConferenceBannerTest, TheMembersFollowTheParticipantsInTheirOrder) {
    putConference({"pavpim://user/id/a", "pavpim://user/id/b"});
    makeBanner();
    ASSERT_TRUE(showsMembers("2"));
    ASSERT_EQ(m_changes->size(), 1);
    EXPECT_EQ(m_banner->members().size(), 2);
    EXPECT_EQ(m_banner->members().at(1).value("participantUri").toString(), "pavpim://user/id/b");
    EXPECT_TRUE(m_banner->members().at(0).contains("avatar"));
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->dataModel()->childCount({}), 2);

    putConference({"pavpim://user/id/b", "pavpim://user/id/a"});
    ASSERT_TRUE(m_core.waitFor([&] { return m_changes->size() == 2; })) << "another order rebuilds";
    EXPECT_EQ(m_banner->members().at(0).value("participantUri").toString(), "pavpim://user/id/b");
    putConference({"pavpim://user/id/b", "pavpim://user/id/a"});
    m_core.serve();
    m_core.serve();
    EXPECT_EQ(m_changes->size(), 2) << "the same order leaves the list";
}

TEST_F(ConferenceBannerTest, TheCountStopsAt99) {
    putConference(users(99));
    makeBanner();
    ASSERT_TRUE(showsMembers("99"));
    putConference(users(100));
    ASSERT_TRUE(showsMembers("99+"));
}

TEST_F(ConferenceBannerTest, ATappedParticipantOpensTheProfileOnceAndLeavesNoSelection) {
    putConference({"pavpim://user/id/a", "pavpim://user/id/b"});
    makeBanner();
    ASSERT_TRUE(showsMembers("2"));
    list()->select({1});
    emit list()->triggered({1});
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened[0].userUri(), "pavpim://user/id/b");
    EXPECT_FALSE(m_opened[0].firstFlag());
    EXPECT_TRUE(list()->selectionList().isEmpty());
}

}  // namespace
}  // namespace pavui
