// The broadcast sheet over a scripted core: completion of typed names, the send state, initial
// recipients, and the one broadcast request with its confirmation toast.
#include "BubbleFixture.h"
#include "FingerTap.h"
#include "iface/tests/support.h"
#include "libpav/tests/ShownToasts.h"
#include "pav/ContactManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/chats/BroadcastMessageSheet.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/system/SystemToast.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QPointer>
#include <QtCore/QThread>

namespace pavui {
namespace {

using wm::extensions::rillwork::tokenentry::TokenData;
using wm::extensions::rillwork::tokenentry::TokenEntry;

const char* const st_john = "pavpim://user/id/js";
const char* const st_smith = "pavpim://user/id/sj";
const char* const st_adams = "pavpim://user/id/ja";

class BroadcastMessageSheetTest : public pav::test::BubbleFixture {
protected:
    void SetUp() override {
        BubbleFixture::SetUp();
        putContact(st_john, "John Smith");
        putContact(st_smith, "Smith Jones");
        putContact(st_adams, "John Adams");
    }
    void TearDown() override {
        pavtest::finishShownToasts();
        delete m_sheet.data();
        BubbleFixture::TearDown();
    }
    BroadcastMessageSheet* open(const QStringList& recipients = {}) {
        m_sheet = new BroadcastMessageSheet(m_services, m_activity, recipients);
        return m_sheet;
    }
    // The contacts are there once the manager has loaded them.
    void loadContacts() {
        ASSERT_TRUE(m_core.waitFor([&] { return entry()->typeQuery("j").size() == 3; }));
    }
    wm::rillwork::Page* content() const { return m_sheet->sheet()->content(); }
    TokenEntry* entry() const { return content()->findChild<TokenEntry*>("tokenEntry"); }
    wm::rillwork::AbstractTextControl* message() const {
        return content()->findChild<wm::rillwork::AbstractTextControl*>("message");
    }
    bool sendEnabled() const { return m_sheet->sheet()->property("sendEnabled").toBool(); }
    static QStringList titles(const QList<TokenData*>& tokens) {
        QStringList texts;
        for (TokenData* token : tokens) texts << token->title();
        return texts;
    }

    SpActivityContext m_activity{new ActivityContext};
    QPointer<BroadcastMessageSheet> m_sheet;
};

TEST_F(BroadcastMessageSheetTest, TypedWordsCompleteContactsNotYetChosen) {
    open();
    loadContacts();
    EXPECT_TRUE(entry()->isCompletionThreadingActive());
    EXPECT_EQ(entry()->focusPolicy(), 6);
    EXPECT_TRUE(entry()->isFocused()) << "no recipients: the entry has the focus";
    const QList<TokenData*> found = entry()->typeQuery("jo sm");
    EXPECT_EQ(titles(found), QStringList({"John Smith", "Smith Jones"}));
    EXPECT_EQ(found.value(0)->miscellaneous().toString(), st_john);
    ASSERT_TRUE(entry()->pick(0));
    EXPECT_EQ(titles(entry()->typeQuery("jo sm")), QStringList({"Smith Jones"}));
    EXPECT_EQ(titles(entry()->typeQuery("JOHN")), QStringList({"John Adams"}));
    EXPECT_TRUE(entry()->typeQuery("x").isEmpty());
    EXPECT_FALSE(entry()->confirm("Someone Else")) << "typed text never becomes a recipient";
}

TEST_F(BroadcastMessageSheetTest, ACompletionAskedOnAnotherThreadIsAnsweredOnTheUiThread) {
    open();
    loadContacts();
    auto* handler = m_sheet->findChild<BroadcastTokenHandler*>();
    wm::extensions::rillwork::tokenentry::TokenEntryEvent event("jo sm");
    QThread* answeredOn = nullptr;
    QObject::connect(handler, &BroadcastTokenHandler::typing, [&] { answeredOn = QThread::currentThread(); });
    QFuture<void> asked = QtConcurrent::run([&] { handler->provideCompletions(&event); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.isFinished(); }, 5000));
    EXPECT_EQ(answeredOn, QThread::currentThread());
    EXPECT_EQ(titles(event.replyTokens()), QStringList({"John Smith", "Smith Jones"}));
}

TEST_F(BroadcastMessageSheetTest, SendNeedsRecipientsAndText) {
    open();
    loadContacts();
    EXPECT_FALSE(sendEnabled());
    message()->setText("hello");
    EXPECT_FALSE(sendEnabled()) << "no recipient";
    message()->setText("");
    ASSERT_TRUE(entry()->pick(0));
    EXPECT_FALSE(sendEnabled()) << "no text";
    message()->setText("  ");
    EXPECT_TRUE(sendEnabled()) << "spaces are text";
    entry()->removeToken(entry()->tokens().first());
    EXPECT_FALSE(sendEnabled());
}

TEST_F(BroadcastMessageSheetTest, InitialRecipientsBecomeTokensAndTheMessageGetsTheFocus) {
    // Token titles are the names known when the sheet opens.
    ASSERT_TRUE(m_core.waitFor(
        [&] { return m_services->pavServices()->contactManager()->contact(st_adams).name() == "John Adams"; }));
    open({st_john, st_adams});
    EXPECT_EQ(titles(entry()->tokens()), QStringList({"John Smith", "John Adams"}));
    EXPECT_FALSE(sendEnabled());
    EXPECT_TRUE(message()->isFocused());
    message()->setText("x");
    EXPECT_TRUE(sendEnabled());
}

TEST_F(BroadcastMessageSheetTest, SendingBroadcastsToEveryRecipientAndCloses) {
    open({st_john, st_smith});
    m_core.requests();
    message()->setText(" hi all ");
    emit content()->findChild<wm::rillwork::AbstractActionItem*>("sendAction")->triggered();
    EXPECT_EQ(m_core.requests(),
              QStringList({QString(R"({"textMessage":{"text":" hi all ","broadcast":true,"to":["%1","%2"]}})")
                               .arg(st_john, st_smith)}));
    ASSERT_EQ(wm::system::SystemToast::shownToasts().size(), 1);
    wm::system::SystemToast* toast = wm::system::SystemToast::shownToasts().first();
    EXPECT_EQ(toast->body(), "Broadcast message sent to 2 contact(s)");
    EXPECT_EQ(toast->position(), 2);
    EXPECT_EQ(toast->modality(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_sheet.isNull()) << "the closed sheet takes the object with it";
}

// The message is sent as a text to each recipient, and the core keeps 2,000 characters of one:
// typed past that, the field stops there and says so, and what goes is what it shows.
TEST_F(BroadcastMessageSheetTest, TheMessageStopsAtWhatTheCoreKeepsOfAText) {
    open({st_john});
    m_core.requests();
    const QString typed = QString("Harbour news. ").repeated(220);
    ASSERT_GT(typed.size(), textBounds::broadcastMessage);
    ASSERT_EQ(pavtest::fingerType(message(), typed), "");
    EXPECT_EQ(message()->text(), typed.left(textBounds::broadcastMessage));
    ASSERT_EQ(wm::system::SystemToast::shownToasts().size(), 1);
    EXPECT_EQ(wm::system::SystemToast::shownToasts().first()->body(), "This field is full (2000 characters)");
    // Typed on, it stays full without a second toast while the first shows.
    ASSERT_EQ(pavtest::fingerType(message(), message()->text() + "more"), "");
    EXPECT_EQ(message()->text().size(), textBounds::broadcastMessage);
    EXPECT_EQ(wm::system::SystemToast::shownToasts().size(), 1);
    // Full, the message shows its lines around the cursor above the keyboard, under its recipients,
    // and the toast leaves it in sight.
    iface::testing::turnLoop();
    wm::rillwork::SceneRenderer renderer;
    renderer.render();
    EXPECT_FALSE(renderer.keyboardArea().isNull());
    EXPECT_FALSE(renderer.rectOf(entry()).isNull());
    EXPECT_FALSE(
        renderer.rectOf(wm::system::SystemToast::shownToasts().first()).intersects(renderer.rectOf(message())));
    EXPECT_EQ(renderer.faults(), QStringList());
    emit content()->findChild<wm::rillwork::AbstractActionItem*>("sendAction")->triggered();
    const QStringList sent = m_core.requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().contains(QString("\"text\":\"%1\"").arg(typed.left(textBounds::broadcastMessage))))
        << sent.first().left(200).toStdString();
}

TEST_F(BroadcastMessageSheetTest, ThePickerLeavesOutTheRecipientsAndAddsItsChoice) {
    ASSERT_TRUE(m_core.waitFor(
        [&] { return m_services->pavServices()->contactManager()->contact(st_adams).name() == "John Adams"; }));
    open({st_john});
    // The recipients field's add button, tapped as a finger does.
    ASSERT_EQ(pavtest::fingerTap(entry()->addButton()), "");
    ContactPickerMultiplePage* picker = nullptr;
    for (wm::rillwork::AbstractDialog* dialog : wm::rillwork::AbstractDialog::openSheets())
        if (auto* sheet = qobject_cast<wm::rillwork::Sheet*>(dialog))
            if (sheet->content()) picker = sheet->content()->findChild<ContactPickerMultiplePage*>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(m_core.waitFor([&] { return picker->listView()->rows().size() == 2; }));
    QStringList offered;
    for (int i = 0; i < 2; ++i) offered << picker->listView()->dataModel()->data({i}).value<pav::Contact>().uri();
    offered.sort();
    EXPECT_EQ(offered, QStringList({st_adams, st_smith}));
    emit picker->contactsSelected({st_adams});
    EXPECT_EQ(titles(entry()->tokens()), QStringList({"John Smith", "John Adams"}));
}

}  // namespace
}  // namespace pavui
