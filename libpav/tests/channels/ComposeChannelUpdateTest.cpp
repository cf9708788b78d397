// The post composer: the picker follows the focus of its two fields, on touch and keyboard devices;
// one picture picker opened as often as asked; cancelling forgets the picture and the indicator; the
// post goes to the core as one pending post (an empty one is refused), with the cropped picture
// when it can be read; emoticons go where the focus was; shared text stands in the post field; both
// fields keep to one line.
#include "AssetDir.h"
#include "AvatarSupport.h"
#include "channels/ChannelFormsSupport.h"

#include "iface/tests/support.h"
#include "pavui/EmoticonHandler.h"
#include "pavui/SmartTextArea.h"
#include "pavui/channels/ComposeChannelUpdate.h"
#include "pavui/channels/channelControls.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/system/InvokeManager.h"
#include "platform/wm/device/DeviceInfo.h"

#include <QtGui/QImage>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace pavui::test {
namespace {

using wm::rillwork::Container;
using wm::rillwork::pickers::FilePicker;
using wm::system::InvokeManager;

const QString st_channel = "pavpim://channel/ex/C0FFEE";

class ComposeChannelUpdateTest : public ChannelFormsTest {
protected:
    void SetUp() override {
        ChannelFormsTest::SetUp();
        wm::device::HardwareInfo::setPhysicalKeyboardDevice(false);
        m_compose = new ComposeChannelUpdate(st_channel, m_services, m_activity);
        ASSERT_TRUE(m_compose->sheet());
    }
    void TearDown() override {
        wm::device::HardwareInfo::setPhysicalKeyboardDevice(false);
        ChannelFormsTest::TearDown();
        InvokeManager::reset();
    }
    void releaseHeld() override {
        delete m_compose.data();
        ChannelFormsTest::releaseHeld();
    }
    template <class T = Container>
    T* find(const char* name) const {
        return m_compose->sheet()->findChild<T*>(QLatin1String(name));
    }
    SmartTextArea* title() const { return find<SmartTextArea>("postTitle"); }
    SmartTextArea* content() const { return find<SmartTextArea>("postContent"); }
    wm::rillwork::Page* page() const { return find<wm::rillwork::Page>("pav.channels.composeUpdate.page"); }
    bool button() const { return find("emoticonInputArea")->property("showEmoticonButton").toBool(); }
    bool hasImage() const { return m_compose->sheet()->property("hasImagePost").toBool(); }
    bool shownImage() const { return !find<wm::rillwork::ImageView>("postImageTracker")->image().isNull(); }
    // The picker shown in place of the keyboard.
    void showPicker() {
        m_compose->emoticonHandler()->setShowEmoticonButton(false);
        m_compose->emoticonHandler()->setVisible(true);
    }
    QString picture(const char* name, int side = 40) {
        const QString path = filePath(name);
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path, "PNG");
        return path;
    }
    // The file goes through the editor card, which answers with the cropped file.
    void cropThroughCard(const QString& picked, const QString& cropped) {
        const int before = InvokeManager::invocations().size();
        m_compose->attachFile(picked);
        ASSERT_EQ(InvokeManager::invocations().size(), before + 1);
        EXPECT_EQ(InvokeManager::invocations().last().uri(), QUrl::fromLocalFile(picked));
        iface::testing::turnLoop();
        InvokeManager::childDone(pavtest::cardDone("SaveDone", cropped));
        iface::testing::turnLoop();
    }
    // The pending posts asked for since the last look.
    QList<QJsonObject> posts() {
        QList<QJsonObject> out;
        for (const QJsonObject& add : sent("requestListAdd"))
            if (add.value("type") == "pendingPost") out << add.value("elements").toArray().first().toObject();
        return out;
    }
    void settle() {
        iface::testing::turnLoop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    pav::test::AssetDir m_assets{"libpav/assets"};
    QPointer<ComposeChannelUpdate> m_compose;
};

TEST_F(ComposeChannelUpdateTest, TheSheetOpensWithThePostFieldFocused) {
    EXPECT_TRUE(m_compose->sheet()->isOpened());
    EXPECT_EQ(m_compose->sheet()->parent(), m_compose.data());
    EXPECT_TRUE(content()->isFocused());
    for (SmartTextArea* field : {title(), content()}) {
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->inputProperties()->flags(), 0x40);
        EXPECT_EQ(field->textStyle()->fontSize(), 100);
        EXPECT_FALSE(field->textArea()->backgroundVisible());
        EXPECT_FALSE(field->textArea()->focusHighlightEnabled());
    }
    EXPECT_EQ(content()->textArea()->minHeight(), 168);
    EXPECT_EQ(content()->textArea()->maxHeight(), 800);
    auto* image = find<wm::rillwork::Control>("pav.channels.composeUpdate.imageContainer");
    const float side = wm::device::DisplayInfo().pixelSize().width();
    EXPECT_GT(side, 0);
    EXPECT_EQ(image->preferredWidth(), side);
    EXPECT_EQ(image->preferredHeight(), side);
}

TEST_F(ComposeChannelUpdateTest, FocusWhileThePickerIsShownHidesItDirectly) {
    content()->loseFocus();
    for (bool keyboardDevice : {false, true}) {
        SCOPED_TRACE(keyboardDevice);
        wm::device::HardwareInfo::setPhysicalKeyboardDevice(keyboardDevice);
        showPicker();
        find("emoticonInputArea")->setVisible(false);
        page()->setResizeBehavior(1);
        title()->requestFocus();
        EXPECT_EQ(m_compose->focusedField(), 1);
        EXPECT_TRUE(button());
        EXPECT_TRUE(find("emoticonInputArea")->isVisible());
        EXPECT_EQ(page()->resizeBehavior(), 0);
        EXPECT_FALSE(find("emoticons")->isVisible());
        EXPECT_EQ(find("emoticonContainer")->isVisible(), !keyboardDevice);
        title()->loseFocus();
    }
}

TEST_F(ComposeChannelUpdateTest, FocusWithoutThePickerMakesRoomForTheKeyboard) {
    content()->loseFocus();
    title()->requestFocus();
    title()->loseFocus();
    page()->setResizeBehavior(0);
    content()->requestFocus();
    EXPECT_EQ(m_compose->focusedField(), 0);
    EXPECT_EQ(page()->resizeBehavior(), 1);
    EXPECT_TRUE(button());
    EXPECT_FALSE(m_compose->emoticonHandler()->isVisible());
}

TEST_F(ComposeChannelUpdateTest, LosingFocusHidesThePickerOnlyWhileTheButtonIsShown) {
    // Button shown: the handler hides picker and container.
    m_compose->emoticonHandler()->setVisible(true);
    m_compose->onFocusChangedPost(false);
    EXPECT_FALSE(find("emoticons")->isVisible());
    EXPECT_FALSE(find("emoticonContainer")->isVisible());
    EXPECT_EQ(m_compose->focusedField(), 0);

    // Button hidden: nothing but the field changes.
    showPicker();
    page()->setResizeBehavior(1);
    m_compose->onFocusChangedTitle(false);
    EXPECT_EQ(m_compose->focusedField(), 1);
    EXPECT_TRUE(find("emoticons")->isVisible());
    EXPECT_TRUE(find("emoticonContainer")->isVisible());
    EXPECT_FALSE(button());
    EXPECT_EQ(page()->resizeBehavior(), 1);
}

TEST_F(ComposeChannelUpdateTest, OnePickerOpenedTwiceAndCancellingForgetsThePicture) {
    const int opened = FilePicker::openCount();
    FilePicker::setNextResult({"/pictures/a.jpg", "/pictures/b.jpg"});
    find<wm::rillwork::ImageButton>("attachPicture")->click();
    iface::testing::turnLoop();
    EXPECT_EQ(m_compose->picturePath(), "/pictures/a.jpg");
    FilePicker* picker = m_compose->filePicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->parent(), m_compose.data());
    EXPECT_EQ(picker->type(), 1);
    EXPECT_EQ(picker->mode(), 0);
    EXPECT_EQ(picker->title(), "Select Picture");

    m_compose->sheet()->setProperty("showIndicator", true);
    FilePicker::setNextCancel();
    find<wm::rillwork::ImageButton>("attachPicture")->click();
    iface::testing::turnLoop();
    EXPECT_EQ(FilePicker::openCount(), opened + 2);
    EXPECT_EQ(m_compose->findChildren<FilePicker*>().size(), 1);
    EXPECT_EQ(m_compose->filePicker(), picker);
    EXPECT_TRUE(m_compose->picturePath().isNull());
    EXPECT_EQ(m_compose->sheet()->property("showIndicator"), QVariant(false));

    // Cancelling with no picture on the way still drops the indicator.
    m_compose->sheet()->setProperty("showIndicator", true);
    m_compose->handlePictureCropperCanceled();
    EXPECT_TRUE(m_compose->picturePath().isNull());
    EXPECT_EQ(m_compose->sheet()->property("showIndicator"), QVariant(false));
}

TEST_F(ComposeChannelUpdateTest, SendingAddsOnePendingPostUnlessNothingWasWritten) {
    struct Case {
        const char* what;
        QString title;
        QString content;
        bool sent;
    };
    for (const Case& c :
         {Case{"nothing", "", "", false}, Case{"blanks", "  ", " ", false}, Case{"a title", "Breaking", "", true},
          Case{"a text", "", "All the news", true}, Case{"both", "Breaking", "All the news", true}}) {
        SCOPED_TRACE(c.what);
        delete m_compose.data();
        m_compose = new ComposeChannelUpdate(st_channel, m_services, m_activity);
        QSignalSpy closed(m_compose->sheet(), &wm::rillwork::AbstractDialog::closed);
        title()->textArea()->type(c.title);
        content()->textArea()->type(c.content);
        requests();
        // Post is offered exactly when there is something to post.
        EXPECT_EQ(find<wm::rillwork::ActionItem>("sendAction")->isEnabled(), c.sent);
        find<wm::rillwork::ActionItem>("sendAction")->trigger();
        const QList<QJsonObject> sent = posts();
        if (!c.sent) {
            EXPECT_EQ(sent.size(), 0);
            EXPECT_TRUE(m_compose->sheet()->isOpened());
            EXPECT_EQ(closed.size(), 0);
            continue;
        }
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0], QJsonObject({{"channelUri", st_channel}, {"content", c.content}, {"title", c.title}}));
        EXPECT_EQ(closed.size(), 1);
        settle();
        EXPECT_TRUE(m_compose.isNull()) << "a closed sheet ends the composer";
    }
}

TEST_F(ComposeChannelUpdateTest, TheTitleIsFullAtItsBound) { expectFullAt(title(), textBounds::postTitle); }

// A post is read as a chat's text is: its body stops where the core stops keeping a text.
TEST_F(ComposeChannelUpdateTest, TheBodyIsFullWhereAChatsTextIs) {
    expectFullAt(content(), textBounds::postContent);
    EXPECT_EQ(textBounds::postContent, textBounds::chatText);
}

TEST_F(ComposeChannelUpdateTest, BothFieldsRefuseLineBreaks) {
    title()->textArea()->type("Breaking\nnews");
    content()->textArea()->type("All\r\nthe news\n");
    EXPECT_EQ(title()->text(), "Breakingnews");
    EXPECT_EQ(content()->text(), "Allthe news");
    requests();
    find<wm::rillwork::ActionItem>("sendAction")->trigger();
    const QList<QJsonObject> sent = posts();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value("title"), "Breakingnews");
    EXPECT_EQ(sent[0].value("content"), "Allthe news");
}

TEST_F(ComposeChannelUpdateTest, TheCroppedPictureIsShownAndSentWithThePost) {
    const QString cropped = picture("cropped.png");
    cropThroughCard(picture("picked.png", 80), cropped);
    EXPECT_EQ(m_compose->picturePath(), cropped);
    EXPECT_TRUE(hasImage());
    EXPECT_TRUE(shownImage());
    EXPECT_TRUE(content()->isFocused());
    const QByteArray bytes = readFile(cropped);

    // The picture alone makes a post.
    requests();
    find<wm::rillwork::ActionItem>("sendAction")->trigger();
    const QList<QJsonObject> sent = posts();
    ASSERT_EQ(sent.size(), 1);
    const QString staged = sent[0].value("imagePath").toString();
    ASSERT_FALSE(staged.isEmpty());
    EXPECT_NE(staged, cropped) << "the core gets a staged copy";
    EXPECT_EQ(readFile(staged), bytes);
}

TEST_F(ComposeChannelUpdateTest, ARemovedOrUnreadablePictureIsNotSent) {
    struct Case {
        const char* what;
        std::function<void()> drop;
        bool toast;
    };
    for (const Case& c :
         {Case{"removed", [this] { find<wm::rillwork::ImageButton>("removeImagePost")->click(); }, false},
          Case{"failed", [this] { m_compose->handlePictureCropperFailed("failed"); }, false},
          Case{"not a picture",
               [this] {
                   writeFile(filePath("bad.png"), "not a picture");
                   m_compose->handlePictureCropped(filePath("bad.png"));
               },
               true},
          Case{"missing", [this] { m_compose->handlePictureCropped(filePath("missing.png")); }, true},
          Case{"no path", [this] { m_compose->handlePictureCropped(QString()); }, false}}) {
        SCOPED_TRACE(c.what);
        delete m_compose.data();
        m_compose = new ComposeChannelUpdate(st_channel, m_services, m_activity);
        m_compose->handlePictureCropped(picture("good.png"));
        ASSERT_TRUE(hasImage());
        m_compose->sheet()->setProperty("showIndicator", true);
        const QList<wm::system::SystemToast*> before = wm::system::SystemToast::shownToasts();
        c.drop();
        EXPECT_FALSE(hasImage());
        EXPECT_FALSE(shownImage());
        EXPECT_TRUE(m_compose->picturePath().isEmpty());
        const QList<wm::system::SystemToast*> after = wm::system::SystemToast::shownToasts();
        const bool toast = !after.isEmpty() && !before.contains(after.last());
        EXPECT_EQ(toast, c.toast);
        if (toast) {
            EXPECT_EQ(after.last()->body(), "The picture could not be read");
        }
        // Without text nothing goes; with it the post goes without a picture.
        requests();
        find<wm::rillwork::ActionItem>("sendAction")->trigger();
        EXPECT_EQ(posts().size(), 0);
        content()->textArea()->type("Words");
        find<wm::rillwork::ActionItem>("sendAction")->trigger();
        const QList<QJsonObject> sent = posts();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_FALSE(sent[0].contains("imagePath"));
    }
}

TEST_F(ComposeChannelUpdateTest, AnEmoticonGoesAtTheCursorOfTheFieldFocusedLast) {
    title()->textArea()->type("Big news");
    title()->setCursorPosition(3);
    content()->textArea()->type("Text");
    title()->requestFocus();
    title()->loseFocus();
    auto* emoticons = find("emoticons");
    QMetaObject::invokeMethod(emoticons, "emoticonSelected", Q_ARG(QString, ":)"));
    EXPECT_EQ(title()->text(), "Big:) news");
    EXPECT_EQ(content()->text(), "Text");
    EXPECT_TRUE(title()->isFocused());

    title()->loseFocus();
    content()->loseFocus();
    content()->requestFocus();
    content()->setCursorPosition(0);
    QMetaObject::invokeMethod(emoticons, "emoticonSelected", Q_ARG(QString, ";)"));
    EXPECT_EQ(content()->text(), ";)Text");
    EXPECT_EQ(title()->text(), "Big:) news");
}

TEST_F(ComposeChannelUpdateTest, SharedTextStandsInThePostFieldAndClosingReachesTheOpener) {
    m_compose->setContent("Shared line");
    EXPECT_EQ(content()->text(), "Shared line");
    EXPECT_EQ(title()->text(), "");
    auto* receiver = new QObject;
    m_compose->connectClosed({receiver, &QObject::deleteLater});
    QPointer<QObject> watched = receiver;
    requests();
    find<wm::rillwork::ActionItem>("sendAction")->trigger();
    const QList<QJsonObject> sent = posts();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value("content").toString(), "Shared line");
    settle();
    EXPECT_TRUE(watched.isNull()) << "the opener heard the sheet close";
}

}  // namespace
}  // namespace pavui::test
