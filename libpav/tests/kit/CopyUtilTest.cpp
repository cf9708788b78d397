// Copying messages: the clipboard's UTF-8 text, the one self-deleting toast, and the bubble's
// context actions over a bubble control made here ("Resend" only while the message has failed).
#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "libpav/tests/ShownToasts.h"
#include "pav/Message.h"
#include "pavui/CopyUtil.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Control.h"
#include "platform/system/Clipboard.h"
#include "platform/system/SystemToast.h"
#include "platform/wm/nfx.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pav::MessageStatus;
using pav::MessageType;
using wm::system::SystemToast;

// What a bubble control offers the copy helpers: the two slots its actions call.
class Bubble : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    int copies = 0;
    int resends = 0;

public slots:
    void onCopyMessageClicked() { ++copies; }
    void onResendMessageClicked() { ++resends; }
};

pav::Message message(MessageType::Type type, MessageStatus::Type status, const QString& text = QString()) {
    pav::Message m = pav::Message::create("12", false, status, "pavpim://user/pin/2a", type, 1);
    m.editFields().conv = "c1";
    m.editFields().payload = text;
    return m;
}

QStringList actionNames(const Bubble& bubble) {
    QStringList names;
    for (int i = 0; i < bubble.actionSetCount(); ++i)
        for (int j = 0; j < bubble.actionSetAt(i)->count(); ++j)
            names << bubble.actionSetAt(i)->at(j)->objectName() + "=" + bubble.actionSetAt(i)->at(j)->title();
    return names;
}

class CopyUtilTest : public ::testing::Test {
protected:
    void TearDown() override { pavtest::deleteShownToasts(); }
    static QByteArray clipboard() { return wm::system::Clipboard().value("text/plain"); }
};

TEST_F(CopyUtilTest, TheClipboardHoldsTheTextAsUtf8AndOnlyThat) {
    wm::system::Clipboard().insert("text/html", "<b>old</b>");
    const QString text = QString::fromUtf8("gr\xc3\xbc\xc3\x9f dich \xf0\x9f\x98\x80");
    CopyUtil::copyToClipboard(text);
    EXPECT_EQ(clipboard(), text.toUtf8());
    EXPECT_EQ(wm::system::Clipboard().value("text/html"), QByteArray());
    EXPECT_TRUE(SystemToast::shownToasts().isEmpty());
}

TEST_F(CopyUtilTest, APingCopiesItsTextAndOneToastDeletesItselfWhenItEnds) {
    EXPECT_EQ(CopyUtil::messageText(message(MessageType::Text, MessageStatus::Sent, "<b>hi</b>")), "<b>hi</b>");
    EXPECT_EQ(CopyUtil::messageText(message(MessageType::Location, MessageStatus::Sent, "loc")), "");
    iface::testing::LogCapture log;
    CopyUtil::copyMessageClicked(message(MessageType::Ping, MessageStatus::Delivered));
    EXPECT_EQ(clipboard(), "PING!!!");
    EXPECT_TRUE(log.has("UserEvent: "));
    EXPECT_TRUE(log.has("copyMessageClicked"));
    ASSERT_EQ(SystemToast::shownToasts().size(), 1);
    QPointer<SystemToast> toast = SystemToast::shownToasts().first();
    EXPECT_EQ(toast->body(), "Message Copied");
    EXPECT_EQ(toast->position(), 0);
    EXPECT_EQ(toast->modality(), 1);
    SystemToast::finish(toast, 4);
    iface::testing::turnLoop();
    EXPECT_TRUE(toast.isNull());
}

TEST_F(CopyUtilTest, ResendIsOfferedOnlyWhileTheMessageHasFailed) {
    Bubble bubble;
    CopyUtil::setupActions("Ann", message(MessageType::Text, MessageStatus::Sending, "hello"), &bubble);
    EXPECT_EQ(actionNames(bubble), QStringList({"copyMessageAction=Copy Message"}));
    EXPECT_EQ(bubble.actionSetAt(0)->title(), "Ann");
    EXPECT_EQ(bubble.actionSetAt(0)->subtitle(), "hello");
    EXPECT_EQ(bubble.actionSetAt(0)->at(0)->imageSource(), QUrl("asset:///images/ic_copy.png"));

    for (int round = 0; round < 2; ++round)
        CopyUtil::setupActions("Ann", message(MessageType::Text, MessageStatus::Failed, "hello"), &bubble);
    EXPECT_EQ(actionNames(bubble), QStringList({"copyMessageAction=Copy Message", "resendMessageAction=Resend"}));
    QPointer<wm::rillwork::AbstractActionItem> resend = bubble.actionSetAt(0)->at(1);
    EXPECT_EQ(resend->imageSource(), QUrl("asset:///images/MainScreen/ConversationPane/ConversationPaneSend.png"));
    resend->trigger();
    bubble.actionSetAt(0)->at(0)->trigger();
    EXPECT_EQ(bubble.resends, 1);
    EXPECT_EQ(bubble.copies, 1);

    // The resend went out: the next update takes the action away.
    CopyUtil::setupActions("Ann B.", message(MessageType::Text, MessageStatus::Sending, "hello"), &bubble);
    EXPECT_EQ(actionNames(bubble), QStringList({"copyMessageAction=Copy Message"}));
    EXPECT_TRUE(resend.isNull());
    EXPECT_EQ(bubble.actionSetCount(), 1);
    EXPECT_EQ(bubble.actionSetAt(0)->title(), "Ann B.");
}

TEST_F(CopyUtilTest, RetranslatingRecordsTheLocaleForTheMonitorThatCallsIt) {
    Bubble bubble;
    int runs = 0;
    const auto tracker = iface::ObservableMonitor::createShared(
        [&] {
            ++runs;
            CopyUtil::retranslateActions(&bubble);
        },
        "retranslate", true);
    iface::testing::turnLoop();
    wm::AbstractNfxEventHandler::postEvent(clock_get_domain(), CLOCK_EVENT_TIME_CHANGED);
    iface::testing::turnLoop();
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace pavui

#include "CopyUtilTest.moc"
