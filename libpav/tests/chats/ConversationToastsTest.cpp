// The toast strip of a conversation pane over a scripted core: which list additions raise a toast,
// the strip's limit by display and orientation, refreshing, closing and timing out.
#include "BubbleFixture.h"
#include "pavui/bubbles/ToastElement.h"
#include "pavui/bubbles/ToastList.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/OrientationSupport.h"
#include "platform/wm/device/DeviceInfo.h"

#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>

#include <memory>

namespace pavui {
namespace {

using wm::rillwork::OrientationSupport;
using wm::rillwork::UIOrientation;

class ConversationToastsTest : public pav::test::BubbleFixture {
protected:
    void TearDown() override {
        m_toasts.reset();
        BubbleFixture::TearDown();
        OrientationSupport::instance()->setOrientation(UIOrientation::Portrait);
        wm::device::DisplayInfo::setPixelSize(QSize(720, 1280));
    }
    void makeStrip(QSize display = QSize(720, 1280), UIOrientation::Type orientation = UIOrientation::Portrait) {
        wm::device::DisplayInfo::setPixelSize(display);
        OrientationSupport::instance()->setOrientation(orientation);
        m_toasts.reset(new ToastList("own", m_services));
    }
    // The core adds to a list; a marker list follows so that the strip has seen the addition.
    void listAdd(const QString& type, const QString& id) {
        ASSERT_TRUE(
            m_core.deliverRaw(QStringLiteral(R"({"listAdd":{"type":"%1","id":"%2","elements":[]}})").arg(type, id)));
        m_core.serve();
    }
    void raise(const QStringList& ids) {
        for (const QString& id : ids) listAdd("message", id);
    }
    QStringList shown() const {
        QStringList ids;
        for (int i = 0; i < m_toasts->count(); ++i)
            ids << qobject_cast<ToastElement*>(m_toasts->at(i))->conversationUri();
        QStringList model;
        for (int i = 0; i < m_toasts->model()->size(); ++i) model << m_toasts->model()->at(i);
        EXPECT_EQ(ids, model);
        return ids;
    }
    ToastElement* toast(int i) const { return qobject_cast<ToastElement*>(m_toasts->at(i)); }

    std::unique_ptr<ToastList> m_toasts;
};

TEST_F(ConversationToastsTest, OnlyMessageListsOfOtherConversationsRaiseAToast) {
    makeStrip();
    listAdd("message", "own");
    listAdd("user", "c1");
    listAdd("conversation", "c2");
    EXPECT_EQ(shown(), QStringList());
    listAdd("message", "c3");
    EXPECT_EQ(shown(), QStringList({"c3"}));
    EXPECT_TRUE(toast(0)->timer()->isActive());
    EXPECT_EQ(toast(0)->timer()->interval(), 7000);
}

TEST_F(ConversationToastsTest, TheStripKeepsToItsLimit) {
    struct Case {
        const char* name;
        QSize display;
        UIOrientation::Type orientation;
        QStringList raised;
        QStringList expected;
    } const cases[] = {
        {"portrait", {720, 1280}, UIOrientation::Portrait, {"c1", "c2", "c3", "c4"}, {"c1", "c2", "c4"}},
        {"portrait, under the limit", {720, 1280}, UIOrientation::Portrait, {"c1", "c2"}, {"c1", "c2"}},
        {"landscape", {720, 1280}, UIOrientation::Landscape, {"c1", "c2"}, {"c2"}},
        {"same conversation again",
         {720, 1280},
         UIOrientation::Portrait,
         {"c1", "c2", "c1", "c3", "c2"},
         {"c1", "c2", "c3"}},
    };
    for (const Case& c : cases) {
        makeStrip(c.display, c.orientation);
        raise(c.raised);
        EXPECT_EQ(shown(), c.expected) << c.name;
    }
}

// The layout manager reads the display once: the square one is set before the services.
class SquareDisplayToastsTest : public ConversationToastsTest {
protected:
    void SetUp() override {
        wm::device::DisplayInfo::setPixelSize(QSize(720, 720));
        ConversationToastsTest::SetUp();
    }
};

TEST_F(SquareDisplayToastsTest, EachNewConversationReplacesTheSingleToastInBothOrientations) {
    for (UIOrientation::Type orientation : {UIOrientation::Portrait, UIOrientation::Landscape}) {
        makeStrip(QSize(720, 720), orientation);
        raise({"c1", "c2", "c3"});
        EXPECT_EQ(shown(), QStringList({"c3"})) << orientation;
    }
}

TEST_F(ConversationToastsTest, ARotationRemovesNothingAndTheNextToastKeepsToTheNewLimit) {
    makeStrip();
    raise({"c1", "c2", "c3"});
    OrientationSupport::instance()->setOrientation(UIOrientation::Landscape);
    iface::testing::turnLoop();
    EXPECT_EQ(shown(), QStringList({"c1", "c2", "c3"}));
    listAdd("message", "c4");
    EXPECT_EQ(shown(), QStringList({"c4"}));
}

TEST_F(ConversationToastsTest, ASecondMessageKeepsTheToastAndRestartsItsTime) {
    makeStrip();
    raise({"c1", "c2"});
    ToastElement* first = toast(0);
    first->timer()->stop();
    listAdd("message", "c1");
    EXPECT_EQ(shown(), QStringList({"c1", "c2"}));
    EXPECT_EQ(toast(0), first);
    EXPECT_TRUE(first->timer()->isActive());
}

TEST_F(ConversationToastsTest, ClosingOrTimingOutRemovesOnlyThatToast) {
    makeStrip();
    raise({"c1", "c2", "c3"});
    auto* close = toast(1)->findChild<wm::rillwork::ImageButton*>("closeButton");
    ASSERT_NE(close, nullptr);
    close->findChild<wm::rillwork::TapHandler*>()->tap();
    EXPECT_EQ(shown(), QStringList({"c1", "c3"}));
    QMetaObject::invokeMethod(toast(0)->timer(), "timeout");
    EXPECT_EQ(shown(), QStringList({"c3"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    listAdd("message", "c4");
    EXPECT_EQ(shown(), QStringList({"c3", "c4"}));
}

TEST_F(ConversationToastsTest, ATapAsksForTheConversationAndKeepsTheToast) {
    makeStrip();
    raise({"c1", "c2"});
    QSignalSpy clicked(m_toasts.get(), &ToastList::conversationClicked);
    qobject_cast<wm::rillwork::TapHandler*>(toast(1)->gestureHandlerAt(0))->tap();
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), "c2");
    EXPECT_EQ(shown(), QStringList({"c1", "c2"}));
}

TEST_F(ConversationToastsTest, AToastShowsTheOtherPartysName) {
    putContact("pavpim://user/id/a", "Ann");
    m_core.put("conversation", {{"conversationUri", "c1"}, {"participants", QJsonArray{"", "pavpim://user/id/a"}}});
    makeStrip();
    raise({"c1"});
    ASSERT_TRUE(m_core.waitFor([&] { return toast(0)->root()->property("name").toString() == "Ann"; }))
        << toast(0)->root()->property("name").toString().toStdString();
}

}  // namespace
}  // namespace pavui
