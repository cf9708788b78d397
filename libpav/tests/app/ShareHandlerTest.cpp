// The share card's handler over a scripted core: the content table (text, location, file, data and
// the text that is shared), the contact destinations (text filled in, files staged as picture or
// file, compose without content), cancelling, the group and channel targets, and the usage event
// three seconds after each invocation (a hand-run clock).
#include "CardHandlersSupport.h"

#include "ManualScheduler.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/FileSystemManager.h"
#include "pavui/ContactPickerSingleSheet.h"
#include "pavui/PageToActivityAdapter.h"
#include "pavui/SmartTextArea.h"
#include "pavui/app/ShareHandler.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/groups/GroupPickerViewer.h"
#include "platform/ccl/CclRecorder.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace pavui {
namespace {

using wm::system::InvokeSource;

const char* const st_ann = "pavpim://user/id/a";

class ShareHandlerTest : public pavtest::CardHandlerFixture {
protected:
    void SetUp() override {
        CardHandlerFixture::SetUp();
        zel::ccl::Recorder::reset();
        m_core.put("user", {{"uri", st_ann}, {"displayName", "Ann"}, {"pins", QJsonArray{"2a3bc4d5"}}});
    }
    ShareHandler* share(const QString& action, const QString& mime, const QString& uri, const QByteArray& data = {},
                        const QVariantMap& metadata = {}, const QString& target = "sys.pav.sharehandler") {
        auto* handler = new ShareHandler(m_services, m_callbacks, m_card, m_clocks.factory());
        wm::system::InvokeRequest r = request(action, mime, uri, data, InvokeSource(3, "sys.browser"));
        r.setMetadata(metadata);
        r.setTarget(target);
        m_invoked = handler->invoke(r);
        // The pushes' transitions end.
        iface::testing::turnLoop();
        return handler;
    }
    ContactPickerSingleSheet* contactPicker() const {
        auto* adapter = top<PageToActivityAdapter>();
        return adapter ? adapter->page()->findChild<ContactPickerSingleSheet*>() : nullptr;
    }
    ConversationPane* paneOpened() {
        EXPECT_TRUE(m_core.waitFor([&] { return top<ConversationPane>() != nullptr; }));
        return top<ConversationPane>();
    }
    // The conversation's record, so that it has participants.
    void putAnnsChat() {
        const QString uri =
            m_services->pavServices()->conversationManager()->conversationWithContact(st_ann).conversationUri();
        m_core.put("conversation", {{"conversationUri", uri}, {"participants", QJsonArray{"", st_ann}}});
    }

    // Shares a new file of that folder (the system's temporary folder when none) to Ann and checks
    // it is staged in her chat, as a picture or not: the file itself when it lies in the transfer
    // folder, which the core reads, else a copy there under its name.
    void stageShared(const char* mime, const char* fileName, bool picture, const QString& folder = QString()) {
        QTemporaryDir temporary;
        const QString path = (folder.isEmpty() ? temporary.path() : folder) + QLatin1Char('/') + fileName;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("content");
        file.close();
        share("wm.action.SHARE", mime, QUrl::fromLocalFile(path).toString());
        ASSERT_NE(contactPicker(), nullptr);
        emit contactPicker()->contactSelected(st_ann);
        ConversationPane* pane = paneOpened();
        ASSERT_NE(pane, nullptr);
        auto* name = pane->page()->findChild<wm::rillwork::Label*>("filename");
        ASSERT_NE(name, nullptr);
        putAnnsChat();
        ASSERT_TRUE(m_core.waitFor([&] { return name->text() == fileName; }));
        const QUrl icon = pane->page()->findChild<wm::rillwork::ImageView*>("fileTransferIcon")->imageSource();
        EXPECT_TRUE(QFile::exists(path)) << "the shared file stays";
        if (!picture) {
            EXPECT_NE(icon, QUrl::fromLocalFile(path)) << "a file's icon is its type's";
            return;
        }
        const QString staged = icon.toLocalFile();
        const QString transfer = pav::FileSystemManager::transferDirectory();
        if (folder == transfer) {
            EXPECT_EQ(staged, path);
            return;
        }
        EXPECT_TRUE(staged.startsWith(transfer + "/share-")) << staged.toStdString();
        EXPECT_TRUE(staged.endsWith(QLatin1Char('/') + QLatin1String(fileName))) << staged.toStdString();
        QFile copy(staged);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), QByteArray("content"));
    }

    pavtest::ManualSchedulers m_clocks;
    bool m_invoked = false;
};

TEST_F(ShareHandlerTest, TheContentIsClassifiedAndItsTextChosen) {
    const struct {
        const char* mime;
        const char* uri;
        QByteArray data;
        const char* description;
        ShareHandler::Type type;
        QString text;
    } cases[] = {
        {"text/plain", "http://a.example/x", "data", "A description", ShareHandler::TEXT, "A description"},
        {"text/plain", "DaTa://LOCAL/item", "the data", "", ShareHandler::TEXT, "the data"},
        {"text/plain;charset=utf-8", "", "h\xc3\xa9llo", "", ShareHandler::TEXT, QString::fromUtf8("héllo")},
        {"application/unknown", "https://a.example/page", "", "", ShareHandler::TEXT, "https://a.example/page"},
        {"application/vnd.wintermoss.string.address", "", "1 Main St", "", ShareHandler::TEXT, "1 Main St"},
        {"application/maps.location", "", "45.1,7.6", "", ShareHandler::LOCATION, "45.1,7.6"},
        {"image/jpeg", "file:///tmp/picture.jpg", "", "", ShareHandler::FILE, "file:///tmp/picture.jpg"},
        {"Text/plain", "", "raw", "", ShareHandler::DATA, "raw"},
        {"application/octet-stream", "data://local", "bytes", "", ShareHandler::DATA, "bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mime);
        QVariantMap metadata;
        if (*c.description) metadata["description"] = c.description;
        ShareHandler* handler = share("wm.action.SHARE", c.mime, c.uri, c.data, metadata);
        EXPECT_TRUE(m_invoked);
        EXPECT_EQ(handler->type(), c.type);
        EXPECT_EQ(handler->sharedText(), c.text);
    }
}

TEST_F(ShareHandlerTest, AChosenContactsChatOpensWithTheTextTypedIn) {
    share("wm.action.SHARE", "text/plain", "", "see this");
    ContactPickerSingleSheet* picker = contactPicker();
    ASSERT_NE(picker, nullptr);
    emit picker->contactSelected(st_ann);
    ConversationPane* pane = paneOpened();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->inputField()->text(), "see this");
    pavtest::turnAndDelete();
    EXPECT_EQ(m_pane->count(), 1) << "the chat replaces the picker";
    EXPECT_TRUE(m_core.requests().filter("sendMessage").isEmpty()) << "the user sends";
}

TEST_F(ShareHandlerTest, ComposeOpensTheChatWithoutContent) {
    share("wm.action.COMPOSE", "text/plain", "", "not used");
    ASSERT_NE(contactPicker(), nullptr);
    emit contactPicker()->contactSelected(st_ann);
    ConversationPane* pane = paneOpened();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->inputField()->text(), "");
}

TEST_F(ShareHandlerTest, ASharedPictureIsStagedOnceTheChatHasParticipants) {
    stageShared("image/jpeg", "photo.jpg", true);
}

// One in the transfer folder, which the core reads, goes as it is.
TEST_F(ShareHandlerTest, ASharedPictureTheCoreReadsWhereItLiesIsStagedAsItIs) {
    stageShared("image/jpeg", "staged.jpg", true, pav::FileSystemManager::transferDirectory());
}

TEST_F(ShareHandlerTest, ASharedDocumentIsStagedAsAFile) { stageShared("application/pdf", "paper.pdf", false); }

TEST_F(ShareHandlerTest, AFileThatIsNoReadableFileIsNotStaged) {
    iface::testing::LogCapture log;
    QTemporaryDir dir;
    share("wm.action.SHARE", "application/pdf", QUrl::fromLocalFile(dir.path()).toString());
    emit contactPicker()->contactSelected(st_ann);
    ConversationPane* pane = paneOpened();
    ASSERT_NE(pane, nullptr);
    putAnnsChat();
    ASSERT_TRUE(m_core.waitFor([&] { return log.count("Shared file is not a readable file:") == 1; }));
    EXPECT_EQ(pane->page()->findChild<wm::rillwork::Label*>("filename")->text(), "");
}

TEST_F(ShareHandlerTest, CancellingOrChoosingNobodyClosesTheCard) {
    share("wm.action.SHARE", "text/plain", "", "x");
    emit contactPicker()->onCanceled();
    EXPECT_EQ(reasons(), QStringList{"closed"});
    share("wm.action.COMPOSE", "text/plain", "", "x");
    pavtest::turnAndDelete();
    emit contactPicker()->contactSelected(QString());
    EXPECT_EQ(reasons(), (QStringList{"closed", "closed"}));
}

TEST_F(ShareHandlerTest, TargetsAndActionsChooseTheFlow) {
    share("wm.action.SHARE", "text/plain", "", "x", {}, "sys.wmgroups.sharehandler");
    EXPECT_TRUE(m_invoked);
    EXPECT_NE(top<GroupPickerViewer>(), nullptr);

    iface::testing::LogCapture log;
    share("wm.action.VIEW", "text/plain", "", "x");
    EXPECT_FALSE(m_invoked);
    EXPECT_EQ(log.count("no valid action"), 1);

    // The user owns no channel: nothing opens.
    const int pages = m_pane->count();
    share("wm.action.SHARE", "text/plain", "", "x", {}, "sys.pav.channels.sharehandler");
    EXPECT_TRUE(m_invoked);
    ASSERT_TRUE(m_core.waitFor([&] { return log.count("waitForChannelList") > 0; }));
    m_core.serve();
    EXPECT_EQ(m_pane->count(), pages);
    EXPECT_TRUE(reasons().isEmpty());
}

TEST_F(ShareHandlerTest, EachInvocationIsRecordedThreeSecondsLater) {
    share("wm.action.SHARE", "image/png", "file:///tmp/a.png");
    share("wm.action.COMPOSE", "text/plain", "", "x", {}, "sys.pav.sharehandler");
    ASSERT_EQ(m_clocks.made_.size(), 2);
    EXPECT_EQ(m_clocks.made_[0]->delay, 3000);
    EXPECT_TRUE(zel::ccl::Recorder::instance().emitted.empty());
    for (const auto& clock : m_clocks.made_) clock->fire();
    const auto& emitted = zel::ccl::Recorder::instance().emitted;
    ASSERT_EQ(emitted.size(), 2u);
    QStringList keys;
    for (const zel::ccl::Key& key : emitted[0].keys) keys << QString::fromStdString(key.key + "=" + key.value);
    EXPECT_EQ(emitted[0].name, "onInvoke");
    EXPECT_EQ(keys, (QStringList{"action=wm.action.SHARE", "target=sys.pav.sharehandler", "source=sys.browser",
                                 "mimeType=image/png", "shareType=FILE"}));
    EXPECT_EQ(emitted[1].keys.back().value, "TEXT");
}

}  // namespace
}  // namespace pavui
