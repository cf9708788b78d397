// The banner's busy and music icons as a contact's record changes: each at the front of its row
// while shown, the row's left padding narrowed for it and restored when the icon goes.
#include "BubbleFixture.h"
#include "pavui/ProfileBanner.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UiServices.h"
#include "platform/rillwork/Container.h"

#include <QtCore/QPointer>

namespace pavui {
namespace {

const QString st_uri = "pavpim://user/id/7";

class ProfileBannerIconsTest : public pav::test::BubbleFixture {
protected:
    void putRecord(bool busy, const QString& music) {
        m_core.put("user", {{"uri", st_uri},
                            {"displayName", "Bea"},
                            {"showBusy", busy},
                            {"nowPlayingMessage", music},
                            {"personalMessage", "Hi"}});
    }
    static wm::rillwork::Container* rowOf(ProfileBanner& banner, const char* label) {
        auto* shown = banner.findChild<wm::rillwork::Label*>(QLatin1String(label));
        return shown ? qobject_cast<wm::rillwork::Container*>(shown->parent()) : nullptr;
    }
};

TEST_F(ProfileBannerIconsTest, EachIconLeadsItsRowWhileShown) {
    putRecord(false, "");
    ProfileBanner banner(m_services, nullptr, nullptr, st_uri, false);
    ASSERT_TRUE(m_core.waitFor([&] { return text(&banner, "name") == "Bea"; }));
    wm::rillwork::Container* const nameRow = rowOf(banner, "name");
    wm::rillwork::Container* const statusRow = rowOf(banner, "description");
    ASSERT_NE(nameRow, nullptr);
    ASSERT_NE(statusRow, nullptr);
    EXPECT_EQ(statusRow->objectName(), "descriptionContainer");
    const float standard = m_services->uiServices()->uiLayoutManager()->defaultPadding();
    ASSERT_NE(standard, 10);
    EXPECT_EQ(nameRow->leftPadding(), standard);
    EXPECT_EQ(statusRow->leftPadding(), standard);

    struct Case {
        bool busy;
        QString music;
    };
    const Case cases[] = {{true, ""},      {true, "Song"}, {true, "Other song"},
                          {false, "Song"}, {false, ""},    {true, "Song"}};
    QPointer<wm::rillwork::ImageView> busy, music;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("busy %1, music \"%2\"").arg(c.busy).arg(c.music).toStdString());
        const QPointer<wm::rillwork::ImageView> busyBefore = busy, musicBefore = music;
        putRecord(c.busy, c.music);
        ASSERT_TRUE(m_core.waitFor([&] {
            return (banner.findChild<wm::rillwork::ImageView*>("busy") != nullptr) == c.busy &&
                   (banner.findChild<wm::rillwork::ImageView*>("music") != nullptr) == !c.music.isEmpty();
        }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        busy = banner.findChild<wm::rillwork::ImageView*>("busy");
        music = banner.findChild<wm::rillwork::ImageView*>("music");
        EXPECT_EQ(nameRow->leftPadding(), c.busy ? 10.0f : standard);
        EXPECT_EQ(statusRow->leftPadding(), c.music.isEmpty() ? standard : 10.0f);
        EXPECT_EQ(nameRow->count(), c.busy ? 2 : 1);
        EXPECT_EQ(statusRow->count(), c.music.isEmpty() ? 1 : 2);
        if (busy) {
            EXPECT_EQ(nameRow->at(0), busy.data());
            EXPECT_EQ(busy->imageSource(), QUrl("asset:///images/message_states/busy.png"));
        }
        if (music) {
            EXPECT_EQ(statusRow->at(0), music.data());
            EXPECT_EQ(music->imageSource(), QUrl("asset:///images/message_states/music.png"));
        }
        // An icon that stays is the same view; one that went is deleted.
        if (busyBefore && c.busy) {
            EXPECT_EQ(busy, busyBefore);
        }
        if (musicBefore && !c.music.isEmpty()) {
            EXPECT_EQ(music, musicBefore);
        }
        if (!c.busy) {
            EXPECT_TRUE(busyBefore.isNull());
        }
        if (c.music.isEmpty()) {
            EXPECT_TRUE(musicBefore.isNull());
        }
    }
}

}  // namespace
}  // namespace pavui
