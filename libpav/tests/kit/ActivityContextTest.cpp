// Toasts through the activity context: the settings reach the system toast, each receiver gets
// exactly one result (its toast's, or 4 when replaced), late answers of a replaced toast reach no
// one, a toast no longer true is withdrawn, and an activity that finishes with a toast.
#include "NavigationSupport.h"

#include "pavui/ActivityContext.h"

namespace pavtest {
namespace {

using pavui::ActivityContext;
using wm::system::SystemToast;
using wm::system::SystemUiResult;

class Receiver : public QObject {
    Q_OBJECT
public:
    QList<int> results;
    // Shows a toast of its own when told to, from inside its slot.
    std::function<void()> onResult;

public slots:
    void handleResult(wm::system::SystemUiResult::Type result) {
        results << result;
        if (onResult) std::exchange(onResult, nullptr)();
    }
};

class ActivityContextTest : public NavigationFixture {
protected:
    ~ActivityContextTest() override { m_toasts.reset(); }

    void show(Receiver* receiver, const QString& text = QStringLiteral("toast")) {
        m_toasts->showSystemToast(text, QUrl(), wm::system::SystemUiPosition::BottomCenter, QString(),
                                  {receiver, &Receiver::handleResult});
    }

    pavui::SpActivityContext m_toasts{new ActivityContext};
};

TEST_F(ActivityContextTest, TheToastCarriesTheSettingsAndTheReceiverGetsItsResult) {
    Receiver receiver;
    m_toasts->showSystemToast("Deleted", QUrl("asset:///images/bin.png"), wm::system::SystemUiPosition::TopCenter,
                              "Undo", {&receiver, &Receiver::handleResult}, wm::system::SystemUiModality::Global);
    ASSERT_EQ(SystemToast::shownToasts().size(), 1);
    SystemToast* toast = SystemToast::shownToasts().first();
    EXPECT_EQ(toast->body(), "Deleted");
    EXPECT_EQ(toast->icon(), QUrl("asset:///images/bin.png"));
    EXPECT_EQ(toast->position(), 1);
    EXPECT_EQ(toast->button()->label(), "Undo");
    EXPECT_EQ(toast->modality(), 2);
    EXPECT_EQ(toast->parent(), nullptr);

    QPointer<SystemToast> guard(toast);
    SystemToast::finish(toast, SystemUiResult::ButtonSelection);
    turnAndDelete();
    EXPECT_EQ(receiver.results, QList<int>{1});
    EXPECT_FALSE(guard);
    EXPECT_EQ(m_toasts->currentToast(), nullptr);

    Receiver next;
    show(&next);
    SystemToast::finish(m_toasts->currentToast(), SystemUiResult::Other);
    turnAndDelete();
    EXPECT_EQ(next.results, QList<int>{4});
    EXPECT_EQ(receiver.results, QList<int>{1});
}

TEST_F(ActivityContextTest, AReplacedToastsReceiverGetsFourOnceAndNothingMore) {
    Receiver first;
    Receiver second;
    show(&first, "first");
    QPointer<SystemToast> firstToast = m_toasts->currentToast();
    show(&second, "second");
    EXPECT_EQ(first.results, QList<int>{4});
    ASSERT_EQ(SystemToast::shownToasts().size(), 1);
    EXPECT_EQ(SystemToast::shownToasts().first()->body(), "second");

    SystemToast::finish(m_toasts->currentToast(), SystemUiResult::ButtonSelection);
    turnAndDelete();
    EXPECT_FALSE(firstToast);
    EXPECT_EQ(first.results, QList<int>{4});
    EXPECT_EQ(second.results, QList<int>{1});
}

TEST_F(ActivityContextTest, ALateAnswerOfAReplacedToastReachesNoOne) {
    Receiver first;
    Receiver second;
    show(&first);
    SystemToast::finish(m_toasts->currentToast(), SystemUiResult::ButtonSelection);
    show(&second, "second");
    turnAndDelete();
    EXPECT_EQ(first.results, QList<int>{4});
    EXPECT_TRUE(second.results.isEmpty());
    ASSERT_NE(m_toasts->currentToast(), nullptr);
    EXPECT_TRUE(m_toasts->currentToast()->isShown());
}

TEST_F(ActivityContextTest, AToastShownFromAReceiverKeepsItsOwnReceiver) {
    Receiver first;
    Receiver second;
    first.onResult = [&] { show(&second, "second"); };
    show(&first);
    SystemToast::finish(m_toasts->currentToast(), SystemUiResult::ButtonSelection);
    turnAndDelete();
    EXPECT_EQ(first.results, QList<int>{1});
    ASSERT_NE(m_toasts->currentToast(), nullptr);
    EXPECT_TRUE(m_toasts->currentToast()->isShown());

    SystemToast::finish(m_toasts->currentToast(), SystemUiResult::Other);
    turnAndDelete();
    EXPECT_EQ(second.results, QList<int>{4});
    EXPECT_EQ(first.results, QList<int>{1});
}

// A toast no longer true is taken away: its receiver gets 4 once and a late answer reaches no one;
// a toast showing another text stays.
TEST_F(ActivityContextTest, AWithdrawnToastGoesAndItsReceiverGetsFourOnce) {
    Receiver receiver;
    show(&receiver, "Still being created");
    m_toasts->withdrawSystemToast("Something else");
    ASSERT_NE(m_toasts->currentToast(), nullptr);
    EXPECT_TRUE(receiver.results.isEmpty());

    QPointer<SystemToast> toast = m_toasts->currentToast();
    m_toasts->withdrawSystemToast("Still being created");
    EXPECT_EQ(m_toasts->currentToast(), nullptr);
    EXPECT_TRUE(SystemToast::shownToasts().isEmpty());
    EXPECT_EQ(receiver.results, QList<int>{4});
    if (toast) SystemToast::finish(toast, SystemUiResult::ButtonSelection);
    turnAndDelete();
    EXPECT_FALSE(toast);
    EXPECT_EQ(receiver.results, QList<int>{4});
    m_toasts->withdrawSystemToast("Still being created");
    EXPECT_EQ(receiver.results, QList<int>{4});
}

TEST_F(ActivityContextTest, TheInvokableFormAppliesTheDefaults) {
    ASSERT_TRUE(QMetaObject::invokeMethod(m_toasts.data(), "showSystemToast", Q_ARG(QString, "Saved")));
    SystemToast* toast = m_toasts->currentToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->body(), "Saved");
    EXPECT_EQ(toast->position(), 2);
    EXPECT_EQ(toast->modality(), 1);
    EXPECT_TRUE(toast->icon().isEmpty());
    EXPECT_TRUE(toast->button()->label().isEmpty());

    // The context takes its toast with it.
    m_toasts.reset();
    EXPECT_TRUE(SystemToast::shownToasts().isEmpty());
}

TEST_F(ActivityContextTest, AnActivityFinishesWithAToastOrAWarning) {
    m_context->push(make("root"), false);
    TestActivity* withToast = make("withToast", m_toasts);
    m_context->push(withToast, true);
    iface::testing::turnLoop();
    Receiver receiver;
    withToast->finishWithToast("Sent", wm::system::SystemUiPosition::MiddleCenter, "View",
                               {&receiver, &Receiver::handleResult});
    EXPECT_EQ(stack(), QStringList{"root"});
    SystemToast* toast = m_toasts->currentToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->body(), "Sent");
    EXPECT_EQ(toast->position(), 0);
    EXPECT_EQ(toast->button()->label(), "View");
    EXPECT_EQ(toast->modality(), 1);
    SystemToast::finish(toast, SystemUiResult::ButtonSelection);
    turnAndDelete();
    EXPECT_EQ(receiver.results, QList<int>{1});

    TestActivity* without = make("without");
    m_context->push(without, true);
    iface::testing::turnLoop();
    iface::testing::LogCapture log;
    without->finishWithToast("Sent", wm::system::SystemUiPosition::MiddleCenter, "View",
                             {&receiver, &Receiver::handleResult});
    EXPECT_EQ(log.count("Activity is trying to show a toast, but was initialized without an ActivityContext"), 1);
    EXPECT_EQ(stack(), QStringList{"root"});
    EXPECT_TRUE(SystemToast::shownToasts().isEmpty());
}

}  // namespace
}  // namespace pavtest

#include "ActivityContextTest.moc"
