// The application's cover on a scripted core and groups service: nothing before the setup is
// complete and the lists have loaded, then the newest update; a 60-second rotation over the
// updates that starts over at the newest when one arrives; "There are no recent updates."; the
// time texts.
#include "ContactsUiSupport.h"

#include "pavui/app/ApplicationSceneCover.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

#include <memory>

namespace pavui {
namespace {

const char* const st_ann = "pavpim://user/pin/aa01";
const char* const st_bob = "pavpim://user/pin/bb02";

QString recentUpdate(const char* id, const char* userUri, const char* text, qint64 timestamp) {
    return QString(R"({"id":"%1","userUri":"%2","type":"PersonalMessage","newData":"%3","oldData":"",)"
                   R"("timestamp":"%4","tpaUri":""})")
        .arg(id, userUri, text)
        .arg(timestamp);
}

class ApplicationSceneCoverTest : public test::ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        users({user(st_ann, "Ann", "aa01"), user(st_bob, "Bob", "bb02")});
        app()->setCover(nullptr);
        m_cover = std::make_unique<ApplicationSceneCover>(m_services);
    }
    void releaseHeld() override {
        m_cover.reset();
        ContactsUiTest::releaseHeld();
    }
    static wm::rillwork::Application* app() { return wm::rillwork::Application::instance(); }
    static void settle() {
        for (int i = 0; i < 3; ++i) iface::testing::turnLoop();
    }
    void list(const char* type, const QStringList& elements) {
        deliver(QString(R"({"listAll":{"type":"%1"}})").arg(type));
        deliver(QString(R"({"listChunk":{"type":"%1","last":true,"elements":[%2]}})").arg(type, elements.join(',')));
        settle();
    }
    void setupComplete() { list("global", {R"({"name":"setupState","value":{"state":"Success"}})"}); }
    void noGroups() {
        deliverToGroups(R"({"listAll":{"type":"group"}})");
        deliverToGroups(R"({"listChunk":{"type":"group","last":true,"elements":[]}})");
        settle();
    }
    // The property of the cover's content; "<none>" without a cover.
    static QString shown(const char* property) {
        auto* cover = qobject_cast<wm::rillwork::SceneCover*>(app()->cover());
        if (!cover || !cover->content()) return QStringLiteral("<none>");
        return cover->content()->property(property).toString();
    }
    void rotate() {
        ASSERT_TRUE(m_cover->rotateTimer()->isActive());
        EXPECT_EQ(m_cover->rotateTimer()->interval(), 60000);
        m_cover->rotateTimer()->stop();
        m_cover->setSceneCover();
        settle();
    }

    std::unique_ptr<ApplicationSceneCover> m_cover;
};

TEST_F(ApplicationSceneCoverTest, ShowsNothingUntilSetupAndListsAreDoneThenRotatesAndRestartsOnANewUpdate) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    app()->emitThumbnail();
    settle();
    EXPECT_EQ(shown("contactNameText"), "<none>");
    list("recentUpdate", {recentUpdate("1", st_ann, "one", now - 10), recentUpdate("2", st_bob, "two", now - 20),
                          recentUpdate("3", st_ann, "three", now - 30)});
    noGroups();
    EXPECT_EQ(shown("contactNameText"), "<none>") << "the setup is not complete";
    setupComplete();
    EXPECT_EQ(shown("contactNameText"), "Ann");
    EXPECT_TRUE(shown("activityText").contains("one"));
    EXPECT_EQ(shown("updateTimeText"), "1 minute ago");

    rotate();
    EXPECT_TRUE(shown("activityText").contains("two"));
    EXPECT_EQ(shown("contactNameText"), "Bob");
    rotate();
    EXPECT_TRUE(shown("activityText").contains("three"));
    rotate();
    EXPECT_TRUE(shown("activityText").contains("one")) << "starts over";
    rotate();
    EXPECT_TRUE(shown("activityText").contains("two"));

    deliver(QString(R"({"listAdd":{"type":"recentUpdate","elements":[%1]}})")
                .arg(recentUpdate("4", st_bob, "four", now - 5)));
    settle();
    EXPECT_EQ(m_cover->index(), -1);
    rotate();
    EXPECT_TRUE(shown("activityText").contains("four")) << "a new update restarts at the newest";

    app()->emitFullscreen();
    EXPECT_FALSE(m_cover->rotateTimer()->isActive());
    m_cover->setSceneCover();
    EXPECT_FALSE(m_cover->rotateTimer()->isActive()) << "nothing rotates in full screen";
}

TEST_F(ApplicationSceneCoverTest, WithoutUpdatesTheCoverSaysSo) {
    setupComplete();
    list("recentUpdate", {});
    noGroups();
    app()->emitThumbnail();
    settle();
    EXPECT_EQ(shown("noUpdatesText"), "<none>") << "an empty list waits";
    app()->emitThumbnail();
    settle();
    EXPECT_EQ(shown("noUpdatesText"), "There are no recent updates.");
}

TEST(ApplicationSceneCoverTimeTest, TimeTexts) {
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 t = now.toSecsSinceEpoch();
    struct Case {
        qint64 ago;
        QString text;
    };
    const QString yesterday = QLocale().toString(now.addSecs(-25 * 3600).date(), "dddd");
    for (const Case& c :
         {Case{59, "1 minute ago"}, Case{61, "1 minute ago"}, Case{150, "2 minutes ago"},
          Case{59 * 60, "59 minutes ago"}, Case{90 * 60, "1 hour ago"}, Case{3 * 3600, "3 hours ago"},
          Case{23 * 3600 + 59 * 60, "23 hours ago"}, Case{25 * 3600, yesterday}, Case{8 * 86400, QString()}})
        EXPECT_EQ(ApplicationSceneCover::coverTimeText(t - c.ago, now), c.text) << c.ago;
}

}  // namespace
}  // namespace pavui
