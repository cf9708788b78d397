// The received application invitation page on a scripted core: what it shows of the application and
// its sender (an unknown application as its empty record), the store flag that enables Download,
// Download popping at once, the ignore dialog's blocking and a language change.
#include "InvitationScreensSupport.h"
#include "TranslationFile.h"

#include "pav/PAVServices.h"
#include "pav/SocialPlatformManager.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/invitations/TpaInvitationReceivePage.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/sysroot/sysroot.h"
#include "platform/system/LocaleHandler.h"
#include "testing/Pictures.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

namespace pavui {
namespace {

class TpaInvitationReceivePageTest : public test::InvitationScreenTest {
protected:
    void SetUp() override {
        InvitationScreenTest::SetUp();
        users({user("u:a", "Ann", "aa01")});
    }
    void open(const QString& tpaUri = "tpa://app/1", const QString& timestamp = "1700000000") {
        show(new TpaInvitationReceivePage(PageContext{m_navigation, m_context, m_services},
                                          pav::TpaDownloadInvitation(tpaUri, "New", "d1", "u:a", timestamp, true)));
    }
    // The list "tpa": one application, with a store id when given.
    void applications(const QString& bazaarlyId, const QString& icon = QString()) {
        const QJsonObject app{
            {"uri", "tpa://app/1"}, {"appName", "Chess <b>"}, {"bazaarlyId", bazaarlyId}, {"appIcon", icon}};
        deliver(R"({"listAll":{"type":"tpa"}})");
        deliver(QString(R"({"listChunk":{"type":"tpa","elements":[%1],"last":true}})").arg(compact(app)));
        iface::testing::turnLoop();
    }
    QString relative(qint64 seconds) const {
        return m_services->uiServices()->timestampManager()->formatRelativeTime(seconds, 4);
    }
    bool downloadEnabled() const { return find<wm::rillwork::ActionItem>("downloadAction")->isEnabled(); }
    void trigger(const char* name) {
        auto* action = find<wm::rillwork::ActionItem>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        iface::testing::turnLoop();
    }
};

TEST_F(TpaInvitationReceivePageTest, ShowsTheApplicationItsSenderAndWhetherTheStoreOffersIt) {
    open();
    applications("4711");
    EXPECT_EQ(property("appName").toString(), "Chess <b>");
    // As the Invites tab's row of the invitation is titled; "Invite to" is a group invitation's.
    EXPECT_EQ(find<wm::rillwork::TitleBar>("titleBar")->title(), "Chess <b>");
    EXPECT_EQ(property("inviteeName").toString(), "Ann");
    EXPECT_EQ(property("messageText").toString(), "Ann would like to invite you to download Chess <b>");
    EXPECT_EQ(property("timestamp").toString(), relative(1700000000));
    EXPECT_TRUE(property("isAvailableInBazaarly").toBool());
    EXPECT_TRUE(downloadEnabled());

    // Drawn whole: the application beside its icon, the message under them.
    wm::rillwork::Application::instance()->setScene(m_pane.get());
    wm::rillwork::SceneRenderer renderer;
    renderer.render();
    if (const QString logs = qEnvironmentVariable("PAV_TEST_LOGS"); !logs.isEmpty() && QDir().mkpath(logs))
        renderer.save(logs + "/application-invitation.png");
    // The name holds "<b>" on purpose, shown as the plain text it is.
    EXPECT_EQ(renderer.faults().filter(QRegularExpression("^(?!markup: )")), QStringList());
    const QRect icon = renderer.rectOf(find<wm::rillwork::ImageView>("appIcon"));
    EXPECT_GT(renderer.rectOf(find<wm::rillwork::Label>("appNameLabel")).left(), icon.right());
    EXPECT_GT(renderer.rectOf(find<wm::rillwork::Label>("messageLabel")).top(), icon.bottom());
    wm::rillwork::Application::instance()->setScene(nullptr);

    applications("");
    EXPECT_FALSE(property("isAvailableInBazaarly").toBool());
    EXPECT_FALSE(downloadEnabled());
    changeUser(user("u:a", "Anna", "aa01"));
    EXPECT_EQ(property("messageText").toString(), "Anna would like to invite you to download Chess <b>");
}

TEST_F(TpaInvitationReceivePageTest, TheApplicationIconShowsOnceItHasCome) {
    open();
    applications("4711", "i1");
    auto* icon = find<wm::rillwork::ImageView>("appIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->image().isNull());
    // Until it has come, the default icon: the page never shows an empty place.
    EXPECT_TRUE(icon->imageSource().toString().endsWith("images/defaultTpaIcon.png"))
        << qPrintable(icon->imageSource().toString());
    ASSERT_TRUE(answerPictureStream("requestTpaIcon", "tpaUri", "tpa://app/1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !icon->image().isNull(); }, 5000));
    EXPECT_EQ(icon->image().width(), 12);
    EXPECT_TRUE(icon->imageSource().isEmpty()) << "a source set would be drawn instead of the icon";
}

TEST_F(TpaInvitationReceivePageTest, AnUnknownApplicationShowsItsEmptyRecordAndStillDownloads) {
    open("tpa://app/9", "soon");
    applications("4711");
    EXPECT_EQ(property("appName").toString(), "");
    EXPECT_EQ(find<wm::rillwork::TitleBar>("titleBar")->title(), "Invitation") << "no title left half empty";
    EXPECT_FALSE(property("isAvailableInBazaarly").toBool());
    EXPECT_EQ(property("timestamp").toString(), relative(0));
    requests();
    QMetaObject::invokeMethod(m_shown.data(), "onDownloadClicked");
    EXPECT_EQ(sentRequests(), QStringList(R"({"tpaDownloadAccept":{"id":"d1"}})"));
    EXPECT_TRUE(popped());
}

TEST_F(TpaInvitationReceivePageTest, DownloadAnswersAndClosesAtOnce) {
    open();
    applications("4711");
    requests();
    trigger("downloadAction");
    EXPECT_EQ(sentRequests(), QStringList(R"({"tpaDownloadAccept":{"id":"d1"}})"));
    EXPECT_TRUE(popped());
}

TEST_F(TpaInvitationReceivePageTest, IgnoringClosesOnlyOnceTheDialogIsConfirmed) {
    open();
    applications("4711");
    requests();
    trigger("ignoreAction");
    wm::rillwork::Dialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("tpaName").toString(), "Chess <b>");
    click<wm::rillwork::Button>(dialog, "cancelButton");
    EXPECT_FALSE(popped());
    EXPECT_EQ(sentRequests(), QStringList());

    trigger("ignoreAction");
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<wm::rillwork::CheckBox*>("blockContactCheckBox")->setChecked(true);
    dialog->findChild<wm::rillwork::CheckBox*>("blockAppCheckBox")->setChecked(true);
    click<wm::rillwork::Button>(dialog, "actionButton");
    EXPECT_EQ(sentRequests(),
              QStringList(R"({"tpaDownloadDecline":{"id":"d1","ignoreApplication":true,"ignoreContact":true}})"));
    EXPECT_TRUE(popped());
}

TEST_F(TpaInvitationReceivePageTest, ALanguageChangeTranslatesTheMessageAgain) {
    QTemporaryDir root;
    setenv(zel::sysroot::environmentName, root.path().toUtf8().constData(), 1);
    open();
    applications("4711");
    const QString folder = root.path() + "/app/native/translations/qm";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(pav::test::writeTranslationFile(
        folder + "/pav_de_DE.qm",
        {{"pavui::TpaInvitationReceivePage", "%1 would like to invite you to download %2", "%1 lädt dich zu %2 ein"}}));
    wm::system::LocaleHandler::setSystemLocale(QLocale("de_DE"));
    const bool translated = QTest::qWaitFor(
        [&] { return property("messageText").toString() == QString::fromUtf8("Ann lädt dich zu Chess <b> ein"); },
        5000);
    const QString seen = property("messageText").toString();
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
    iface::testing::turnLoop();
    unsetenv(zel::sysroot::environmentName);
    EXPECT_TRUE(translated) << qPrintable(seen);
}

}  // namespace
}  // namespace pavui
