// The file transfer bubbles and their generic file contents: the content chosen by content type,
// the states of both directions, the requests of the buttons, the save picker and opening the
// file; the card invoker's targets and error toasts.
#include "TransferBubbleSupport.h"

#include "pavui/CardInvokerUtil.h"
#include "pavui/bubbles/InboundFileTransferContent.h"
#include "pavui/bubbles/InboundFileTransferMessage.h"
#include "pavui/bubbles/MessageListItemManager.h"
#include "pavui/bubbles/OutboundFileTransferContent.h"
#include "pavui/bubbles/OutboundFileTransferMessage.h"
#include "pavui/bubbles/VoiceNoteContent.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/pickers/FilePicker.h"

#include <QtCore/QPointer>

#include <memory>

namespace pavui {
namespace {

using namespace pavui::test;
using wm::rillwork::pickers::FilePicker;
using wm::system::InvokeManager;
using wm::system::SystemToast;

bool shown(QObject* root, const char* name) { return child<wm::rillwork::VisualNode>(root, name)->isVisible(); }
void click(QObject* root, const char* name) { child<wm::rillwork::Button>(root, name)->click(); }

class FileTransferBubblesTest : public TransferBubbleTest {};

TEST_F(FileTransferBubblesTest, TheItemManagerMakesTheBubbleOfEachDirection) {
    MessageListItemManager manager{m_services};
    wm::rillwork::ListView list;
    std::unique_ptr<wm::rillwork::VisualNode> in(manager.createItem(&list, "FileTransferIncoming"));
    std::unique_ptr<wm::rillwork::VisualNode> out(manager.createItem(&list, "FileTransferOutgoing"));
    EXPECT_STREQ(in->metaObject()->className(), "pavui::InboundFileTransferMessage");
    EXPECT_STREQ(out->metaObject()->className(), "pavui::OutboundFileTransferMessage");
    publish({});
    manager.updateItem(&list, in.get(), "FileTransferIncoming", {}, QVariant::fromValue(transferRow(true)));
    manager.updateItem(&list, out.get(), "FileTransferOutgoing", {}, QVariant::fromValue(transferRow(false)));
    EXPECT_NE(qobject_cast<InboundFileTransferContent*>(static_cast<InboundFileTransferMessage*>(in.get())->content()),
              nullptr);
    EXPECT_NE(
        qobject_cast<OutboundFileTransferContent*>(static_cast<OutboundFileTransferMessage*>(out.get())->content()),
        nullptr);
}

TEST_F(FileTransferBubblesTest, NoContentWithoutAnIdAndTheContentFollowsTheContentType) {
    InboundFileTransferMessage inbound(m_services);
    OutboundFileTransferMessage outbound(m_services);
    inbound.setData(transferRow(true, ""));
    outbound.setData(transferRow(false, ""));
    EXPECT_EQ(inbound.content(), nullptr);
    EXPECT_EQ(outbound.content(), nullptr);
    EXPECT_EQ(inbound.currentContentType(), "MISSING FILE TRANSFER ID");

    publish({{"contentType", ""}});
    inbound.setData(transferRow(true));
    outbound.setData(transferRow(false));
    QPointer<wm::rillwork::Control> generic = inbound.content();
    ASSERT_NE(qobject_cast<InboundFileTransferContent*>(generic), nullptr);
    ASSERT_NE(qobject_cast<OutboundFileTransferContent*>(outbound.content()), nullptr);

    // The monitor follows the record: a voice note replaces the generic content.
    publish({{"contentType", "audio/amr"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<VoiceNoteContent*>(inbound.content()); }, 5000));
    EXPECT_TRUE(generic.isNull()) << "the old content is deleted";
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<VoiceNoteContent*>(outbound.content()); }, 5000));
    EXPECT_EQ(inbound.findChildren<VoiceNoteContent*>().size(), 1);

    // A row without an id again removes the content.
    inbound.setData(transferRow(true, ""));
    EXPECT_EQ(inbound.content(), nullptr);
}

TEST_F(FileTransferBubblesTest, InboundStatesSizesAndNames) {
    struct Case {
        const char* name;
        QJsonObject fields;
        QString title, percent;
        bool progressShown, pairShown, cancelShown;
    };
    const Case cases[] = {
        {"offered", {{"status", "Request"}, {"currentSize", 0}}, "", "3.00 KB", false, true, false},
        {"half",
         {{"status", "Progressing"}, {"currentSize", 1536}},
         "Receiving file.",
         "1.50 KB/3.00 KB",
         true,
         false,
         true},
        {"one KB",
         {{"status", "Progressing"}, {"currentSize", 1024}},
         "Receiving file.",
         "1,024 bytes/3.00 KB",
         true,
         false,
         true},
        {"done", {}, "File received.", "3.00 KB", false, false, false},
        {"cancelled",
         {{"status", "Aborted"}, {"abortReason", "RemoteCancel"}},
         "Cancelled.",
         "3.00 KB",
         false,
         false,
         false},
        {"unknown reason", {{"status", "Aborted"}, {"abortReason", "Nonsense"}}, "", "3.00 KB", false, false, false},
    };
    InboundFileTransferMessage bubble(m_services);
    bubble.setData(transferRow(true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        publish(c.fields);
        auto* content = qobject_cast<InboundFileTransferContent*>(bubble.content());
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(labelText(content, "titleLabel"), c.title);
        EXPECT_EQ(labelText(content, "percentCompleteLabel"), c.percent);
        EXPECT_EQ(shown(content, "progressIndicator"), c.progressShown);
        EXPECT_EQ(shown(content, "acceptDeclineContainer"), c.pairShown);
        EXPECT_EQ(shown(content, "cancelButton"), c.cancelShown);
        EXPECT_EQ(labelText(content, "contact"), "Bea");
        EXPECT_EQ(labelText(content, "fileNameLabel"), "report.pdf");
        const bool aborted = c.fields["status"].toString() == "Aborted";
        EXPECT_EQ(child<wm::rillwork::Label>(content, "titleLabel")->textStyle()->color() == wm::rillwork::Color::Red,
                  aborted);
    }
    auto* content = bubble.content();
    auto* progress = child<wm::rillwork::ProgressIndicator>(content, "progressIndicator");
    EXPECT_EQ(progress->toValue(), 3072.0f);
    EXPECT_EQ(child<wm::rillwork::ImageView>(content, "fileTransferIcon")->imageSource().toString(),
              "asset:///images/file/pdf_160x160.png");
    EXPECT_FALSE(shown(content, "descriptionContainer"));

    publish({{"path", filePath("a%20b.txt")}, {"description", "<b>notes</b>"}});
    EXPECT_EQ(labelText(content, "fileNameLabel"), "a b.txt");
    EXPECT_TRUE(shown(content, "descriptionContainer"));
    EXPECT_EQ(labelText(content, "descriptionLabel"), "<b>notes</b>");
    for (const char* peerText : {"contact", "fileNameLabel", "descriptionLabel"})
        EXPECT_EQ(child<wm::rillwork::Label>(content, peerText)->textFormat(), 1) << peerText;
}

TEST_F(FileTransferBubblesTest, OutboundStatesKeepTheCancelButtonsVisibilityWhileRunning) {
    OutboundFileTransferMessage bubble(m_services);
    publish({{"incoming", false}, {"status", "Request"}});
    bubble.setData(transferRow(false));
    auto* content = bubble.content();
    ASSERT_NE(content, nullptr);
    auto* cancel = child<wm::rillwork::Button>(content, "cancelButton");
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(labelText(content, "statusLabel"), "Waiting for recipient to accept");

    cancel->setVisible(false);
    cancel->setEnabled(false);
    publish({{"incoming", false}, {"status", "Progressing"}, {"currentSize", 1536}});
    EXPECT_FALSE(cancel->isVisible()) << "visibility as it was";
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_EQ(labelText(content, "statusLabel"), "");
    EXPECT_EQ(labelText(content, "percentCompleteLabel"), "1.50 KB/3.00 KB");
    EXPECT_TRUE(shown(content, "progressIndicator"));
    cancel->click();
    EXPECT_EQ(sentToCore(), QStringList({R"({"fileTransferCancel":{"id":"f1"}})"}));

    publish({{"incoming", false}, {"status", "Done"}});
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(labelText(content, "statusLabel"), "File sent");
    EXPECT_FALSE(shown(content, "progressIndicator"));
    publish({{"incoming", false}, {"status", "Aborted"}, {"abortReason", "Declined"}});
    EXPECT_EQ(labelText(content, "statusLabel"), "Declined");
    // A sent file opens in any state.
    tap(content, "fileTransferIcon");
    ASSERT_EQ(InvokeManager::invocations().size(), 1);
    EXPECT_EQ(InvokeManager::invocations()[0].uri(), QUrl::fromLocalFile(filePath("report.pdf")));
}

TEST_F(FileTransferBubblesTest, AcceptAsksWhereToSaveAndSendsOneAcceptForTheChosenPath) {
    InboundFileTransferMessage bubble(m_services);
    publish({{"status", "Request"}, {"currentSize", 0}, {"suggestedFilename", "../../up/report.pdf"}});
    bubble.setData(transferRow(true));
    auto* content = bubble.content();
    ASSERT_NE(content, nullptr);

    FilePicker::setNextCancel();
    click(content, "acceptButton");
    QPointer<FilePicker> picker = FilePicker::lastOpened();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->type(), 31);
    EXPECT_EQ(picker->defaultType(), 2);
    EXPECT_EQ(picker->mode(), 1);
    EXPECT_TRUE(picker->allowOverwrite());
    EXPECT_EQ(picker->defaultSaveFileNames(), QStringList({"report.pdf"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker.isNull(); }, 5000));
    EXPECT_EQ(sentToCore(), QStringList()) << "cancelling sends nothing";

    const QString chosen = filePath("my \"report\".pdf");
    FilePicker::setNextResult({chosen, filePath("other.pdf")});
    click(content, "acceptButton");
    picker = FilePicker::lastOpened();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker.isNull(); }, 5000));
    const QStringList sent = sentToCore();
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject accept = QJsonDocument::fromJson(sent[0].toUtf8()).object()["fileTransferAccept"].toObject();
    EXPECT_EQ(accept["id"].toString(), "f1");
    EXPECT_EQ(accept["path"].toString(), chosen);

    click(content, "declineButton");
    EXPECT_EQ(sentToCore(), QStringList({R"({"fileTransferCancel":{"id":"f1"}})"}));
}

TEST_F(FileTransferBubblesTest, APickerOpenWhenItsContentIsReplacedGoesWithIt) {
    InboundFileTransferMessage bubble(m_services);
    publish({{"status", "Request"}, {"currentSize", 0}});
    bubble.setData(transferRow(true));
    FilePicker::setNextResult({filePath("x.pdf")});
    click(bubble.content(), "acceptButton");
    QPointer<FilePicker> picker = FilePicker::lastOpened();
    ASSERT_NE(picker, nullptr);
    bubble.setData(transferRow(true, ""));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker.isNull(); }, 5000));
    EXPECT_EQ(sentToCore(), QStringList()) << "the answer reaches no content";
}

TEST_F(FileTransferBubblesTest, SaveDefaultsByCategoryAndPeerName) {
    struct TypeCase {
        const char* path;
        int type;
    } const types[] = {{"a.mp3", 4}, {"a.MP4", 8}, {"a.doc", 2},  {"a.xls", 2}, {"a.ppt", 2}, {"a.pdf", 2},
                       {"a.txt", 2}, {"a.vcf", 2}, {"a.jpg", 16}, {"a", 16},    {"a.zip", 16}};
    for (const TypeCase& c : types) EXPECT_EQ(InboundFileTransferContent::saveType(c.path), c.type) << c.path;
    struct NameCase {
        const char* suggested;
        const char* name;
    } const names[] = {{"report.pdf", "report.pdf"},
                       {"../../etc/passwd", "passwd"},
                       {"", "file"},
                       {".", "file"},
                       {"a/..", "file"},
                       {"dir/", "file"}};
    for (const NameCase& c : names) EXPECT_EQ(InboundFileTransferContent::saveName(c.suggested), c.name) << c.suggested;
}

TEST_F(FileTransferBubblesTest, ATapOpensOnlyAReceivedFileThatIsDone) {
    InboundFileTransferMessage bubble(m_services);
    publish({{"status", "Progressing"}, {"currentSize", 10}});
    bubble.setData(transferRow(true));
    tap(bubble.content(), "fileTransferIcon");
    iface::testing::turnLoop();
    EXPECT_TRUE(InvokeManager::invocations().isEmpty());
    publish({});
    tap(bubble.content(), "fileTransferIcon");
    ASSERT_EQ(InvokeManager::invocations().size(), 1);
    const wm::system::InvokeRequest request = InvokeManager::invocations()[0];
    EXPECT_EQ(request.target(), "");
    EXPECT_EQ(request.uri(), QUrl::fromLocalFile(filePath("report.pdf")));
}

TEST_F(FileTransferBubblesTest, TheCardInvokerPicksThePreviewerForMediaAndToastsEveryFailure) {
    struct Case {
        const char* path;
        const char* target;
    } const cases[] = {{"/d/song.MP3", "sys.mediaplayer.previewer"},
                       {"/d/clip.mov", "sys.mediaplayer.previewer"},
                       {"/d/note.amr", "sys.mediaplayer.previewer"},
                       {"/d/a.pdf", ""},
                       {"/d/a.jpg", ""},
                       {"/d/noextension", ""}};
    CardInvokerUtil invoker;
    for (const Case& c : cases) {
        InvokeManager::reset();
        invoker.invokeFile(c.path);
        ASSERT_EQ(InvokeManager::invocations().size(), 1);
        const wm::system::InvokeRequest request = InvokeManager::invocations()[0];
        EXPECT_EQ(request.target(), c.target) << c.path;
        EXPECT_EQ(request.uri(), QUrl::fromLocalFile(c.path));
        EXPECT_EQ(request.action(), "");
        EXPECT_EQ(request.mimeType(), "");
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return invoker.reply()->isFinished(); }, 5000));
    EXPECT_TRUE(invoker.toast().isNull()) << "success shows nothing";

    InvokeManager::setReplyError("", wm::system::InvokeReplyError::NoTarget);
    InvokeManager::setReplyError("sys.mediaplayer.previewer", wm::system::InvokeReplyError::Internal);
    const int before = SystemToast::shownToasts().size();
    invoker.invokeFile("/d/a.pdf");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !invoker.toast().isNull(); }, 5000));
    QPointer<SystemToast> first = invoker.toast().data();
    EXPECT_EQ(first->body(), "Unsupported file format");
    EXPECT_TRUE(first->isShown());
    invoker.invokeFile("/d/a.mp3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return invoker.toast().data() != first.data(); }, 5000));
    EXPECT_EQ(invoker.toast()->body(), "Unsupported file format");
    EXPECT_TRUE(invoker.toast()->isShown());
    EXPECT_TRUE(first.isNull()) << "the second replaces the first";
    EXPECT_EQ(SystemToast::shownToasts().size(), before + 1) << "the second replaces the first";
}

}  // namespace
}  // namespace pavui
