// The conversation pane's attachments and chat history on a scripted core: the size limits of the
// strip, cancel and undo, contact cards and appointments written in the transfer folder, voice-note
// mode and its recipients, and copying and e-mailing the chat.
#include "BubbleFixture.h"
#include "libpav/tests/ShownToasts.h"
#include "pav/ConversationManager.h"
#include "pav/FileSystemManager.h"
#include "pav/OptionsManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/InformationDialog.h"
#include "pavui/NavigationContext.h"
#include "pavui/SmartTextArea.h"
#include "pavui/chats/AttachItemsPane.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/chats/VoiceNoteRecorder.h"
#include "platform/multimedia/MediaPlayer.h"
#include "platform/pim/account/AccountService.h"
#include "platform/pim/contacts/ContactService.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/Clipboard.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace pavui {
namespace {

const char* const st_ann = "pavpim://user/id/a";
const char* const st_bob = "pavpim://user/id/b";
const char* const st_me = "pavpim://user/id/0";
const char* const st_chat = "pavpim://conversation/c1";
const char* const st_conference = "pavpim://conversation/m1";

class ConversationPaneAttachmentsTest : public pav::test::BubbleFixture {
protected:
    void SetUp() override {
        BubbleFixture::SetUp();
        wm::system::InvokeManager::reset();
        pav::FileSystemManager::setSharedRoot(m_shared.path());
        putContact(st_ann, "Ann");
        putContact(st_bob, "Bob");
        m_core.put("global", {{"name", "profile"}, {"value", QJsonObject{{"uri", st_me}, {"displayName", "Me"}}}});
        putChat(st_chat, {st_ann}, false, 0);
        putChat(st_conference, {st_ann, st_bob}, true, 0);
    }
    void TearDown() override {
        pavtest::finishShownToasts();
        m_navigationPane.reset();
        iface::testing::turnLoop();
        wm::pim::account::AccountService::setAccounts({});
        wm::pim::contacts::ContactService::seed({});
        BubbleFixture::TearDown();
        pav::FileSystemManager::setSharedRoot(QString());
    }
    void putChat(const QString& uri, const QStringList& participants, bool conference, int messages) {
        m_core.put("conversation", {{"conversationUri", uri},
                                    {"participants", QJsonArray::fromStringList(participants)},
                                    {"isConference", conference},
                                    {"numMessages", QString::number(messages)},
                                    {"lastMessage", QString::number(messages - 1)},
                                    {"messageTimestamp", "1781092800"}});
    }
    pav::ConversationManager& conversations() const { return *m_services->pavServices()->conversationManager(); }
    ConversationPane* open(const QString& uri) {
        EXPECT_TRUE(m_core.waitFor([&] { return conversations().conversationPresence(uri) == 0; }));
        if (!m_navigationPane) {
            m_navigationPane.reset(new wm::rillwork::NavigationPane);
            m_navigation.reset(new NavigationContext(m_navigationPane.get()));
        }
        ConversationPane* pane = ConversationPane::create(PageContext{m_navigation, m_activity, m_services},
                                                          OpenProfileCallback(), {}, uri, true, false);
        m_navigation->push(pane, true);
        m_core.serve();
        return pane;
    }
    static wm::rillwork::ActionItem* action(ConversationPane* pane, const char* name) {
        return pane->page()->findChild<wm::rillwork::ActionItem*>(QLatin1String(name));
    }
    static QStringList actions(ConversationPane* pane) {
        QStringList names;
        for (int i = 0; i < pane->page()->actionCount(); ++i) names << pane->page()->actionAt(i)->objectName();
        return names;
    }
    // The actions of that title anything can find through the page, by object name.
    static QStringList titled(ConversationPane* pane, const QString& title) {
        QStringList names;
        for (auto* action : pane->page()->findChildren<wm::rillwork::AbstractActionItem*>())
            if (action->title() == title) names << action->objectName();
        return names;
    }
    // Whether the stack shows the input area (else the recorder stands in for it).
    static bool inputAreaShown(ConversationPane* pane) {
        auto* stack = pane->page()->findChild<wm::rillwork::Container*>("stackContainer");
        for (int i = 0; stack && i < stack->count(); ++i)
            if (stack->at(i)->findChild<wm::rillwork::Container*>("fileTransferContainer")) return true;
        return false;
    }
    static bool stripShown(ConversationPane* pane) {
        auto* strip = pane->page()->findChild<wm::rillwork::Container*>("fileTransferContainer");
        return strip && strip->isVisible();
    }
    static QString stripText(ConversationPane* pane, const char* label) {
        auto* l = pane->page()->findChild<wm::rillwork::Label*>(QLatin1String(label));
        return l ? l->text() : QString("<missing>");
    }
    QStringList requestsOf(const char* kind) {
        QStringList found;
        for (const QString& request : m_core.requests())
            if (request.startsWith(QString("{\"%1\"").arg(kind))) found << request;
        return found;
    }
    static QString fileSend(const QString& path, const QStringList& to, const QString& description = "") {
        return QString(R"({"fileTransferSend":{"path":"%1","to":["%2"],"description":"%3"}})")
            .arg(path, to.join("\",\""), description);
    }
    // A file of that many bytes (sparse) among the test's files.
    QString sizedFile(const QString& name, qint64 size) {
        const QString path = QDir(m_files.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
        return path;
    }
    static InformationDialog* limitDialog(ConversationPane* pane) { return pane->findChild<InformationDialog*>(); }
    static QString lastToast() {
        const QList<wm::system::SystemToast*> toasts = wm::system::SystemToast::shownToasts();
        return toasts.isEmpty() ? QString("<none>") : toasts.last()->body();
    }
    static VoiceNoteRecorder* recorder(ConversationPane* pane) { return pane->page()->findChild<VoiceNoteRecorder*>(); }
    // Records a note of some bytes in the pane's recorder: ready to send.
    static void recordNote(ConversationPane* pane) {
        VoiceNoteRecorder* vn = recorder(pane);
        ASSERT_NE(vn, nullptr);
        vn->findChild<wm::rillwork::TapHandler*>()->tap();
        iface::testing::turnLoop();
        ASSERT_EQ(vn->state(), VoiceNoteRecorder::Recording);
        vn->findChild<wm::multimedia::AudioRecorder*>()->reportDuration(3000);
        vn->findChild<wm::rillwork::TapHandler*>()->tap();
        iface::testing::turnLoop();
        ASSERT_EQ(vn->state(), VoiceNoteRecorder::ReadyToSend);
        QFile note(vn->filePath());
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("#!AMR\n");
    }

    QTemporaryDir m_shared;
    QTemporaryDir m_files;
    std::unique_ptr<wm::rillwork::NavigationPane> m_navigationPane;
    SpNavigationContext m_navigation;
    SpActivityContext m_activity{new ActivityContext};
};

TEST_F(ConversationPaneAttachmentsTest, FilesUpToTheirLimitAreSentAndLargerOnesDropped) {
    ConversationPane* pane = open(st_chat);
    const QString limit = sizedFile("limit.zip", 6291456);
    pane->stageAttachment(false, limit);
    EXPECT_TRUE(stripShown(pane));
    EXPECT_EQ(stripText(pane, "filename"), "limit.zip");
    EXPECT_EQ(limitDialog(pane), nullptr);
    EXPECT_TRUE(action(pane, "sendMessage")->isEnabled()) << "sendable with an empty field";
    EXPECT_FALSE(action(pane, "attach")->isEnabled());
    action(pane, "sendMessage")->trigger();
    EXPECT_EQ(requestsOf("fileTransferSend"), QStringList({fileSend(limit, {st_ann})}));
    EXPECT_FALSE(stripShown(pane));

    pane->stageAttachment(false, sizedFile("over.zip", 6291457));
    InformationDialog* dialog = limitDialog(pane);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialog()->findChild<wm::rillwork::Label*>("infoContent")->text(),
              "over.zip is too large. The maximum file size is 6MB.");
    dialog->dialog()->findChild<wm::rillwork::Button*>("okButtonLabel")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(stripShown(pane));
    EXPECT_FALSE(action(pane, "sendMessage")->isEnabled());
    EXPECT_TRUE(action(pane, "attach")->isEnabled());

    // Pictures by extension: 20 MiB passes, a 15 MiB one of an unknown picture type does not.
    const QString picture = sizedFile("big.png", 20971520);
    pane->stageAttachment(true, picture);
    EXPECT_EQ(limitDialog(pane), nullptr);
    pane->onSendClicked();
    EXPECT_EQ(requestsOf("fileTransferSend"), QStringList({fileSend(picture, {st_ann})}));
    pane->stageAttachment(true, sizedFile("photo.heic", 15728640));
    ASSERT_NE(limitDialog(pane), nullptr);
    EXPECT_EQ(limitDialog(pane)->dialog()->findChild<wm::rillwork::Label*>("infoContent")->text(),
              "photo.heic is too large. The maximum file size is 6MB.");
}

TEST_F(ConversationPaneAttachmentsTest, TheChooserOpensAsASheetAndStagesWhatIsChosen) {
    ConversationPane* pane = open(st_chat);
    action(pane, "attach")->trigger();
    const QList<wm::rillwork::AbstractDialog*> sheets = wm::rillwork::AbstractDialog::openSheets();
    ASSERT_EQ(sheets.size(), 1);
    auto* sheet = qobject_cast<wm::rillwork::Sheet*>(sheets.first());
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->peekEnabled());
    auto* chooser = sheet->findChild<AttachItemsPane*>();
    ASSERT_NE(chooser, nullptr);
    const QString file = sizedFile("plan.pdf", 100);
    emit chooser->attached(AttachItemType::File, file.toUtf8());
    EXPECT_TRUE(stripShown(pane));
    EXPECT_EQ(stripText(pane, "filename"), "plan.pdf");
    QPointer<wm::rillwork::Sheet> closing(sheet);
    emit chooser->onClosing();
    EXPECT_TRUE(wm::rillwork::AbstractDialog::openSheets().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
}

TEST_F(ConversationPaneAttachmentsTest, CancelThenUndoBringsBackTheSameFile) {
    ConversationPane* pane = open(st_chat);
    const QString file = sizedFile("notes.txt", 10);
    pane->stageAttachment(false, file);
    pane->page()->findChild<wm::rillwork::ImageButton*>("cancelFileTransfer")->click();
    EXPECT_FALSE(stripShown(pane));
    EXPECT_FALSE(action(pane, "sendMessage")->isEnabled());
    ASSERT_EQ(lastToast(), "Attachment deleted");
    EXPECT_EQ(wm::system::SystemToast::shownToasts().last()->button()->label(), "Undo");
    wm::system::SystemToast::finish(wm::system::SystemToast::shownToasts().last(),
                                    wm::system::SystemUiResult::ButtonSelection);
    iface::testing::turnLoop();
    EXPECT_TRUE(stripShown(pane));
    action(pane, "sendMessage")->trigger();
    EXPECT_EQ(requestsOf("fileTransferSend"), QStringList({fileSend(file, {st_ann})}));

    // Without the button the file stays dropped.
    pane->stageAttachment(false, file);
    pane->cancelTransfer();
    wm::system::SystemToast::finish(wm::system::SystemToast::shownToasts().last(), wm::system::SystemUiResult::Other);
    iface::testing::turnLoop();
    EXPECT_FALSE(stripShown(pane));
    pane->onSendClicked();
    EXPECT_TRUE(requestsOf("fileTransferSend").isEmpty());
}

TEST_F(ConversationPaneAttachmentsTest, CardsAndAppointmentsAreWrittenInTheTransferFolder) {
    ConversationPane* pane = open(st_chat);
    const QString folder = ConversationPane::transferDirectory(st_chat);
    wm::pim::contacts::Contact bea;
    bea.setDisplayName("Bea/../Smith");
    bea.addAttribute({wm::pim::contacts::AttributeKind::Email, 0, "bea@example.com"});
    const int id = wm::pim::contacts::ContactService::addContact(bea);
    pane->attachItemTypeSelected(AttachItemType::Contact, id);
    const QString card = folder + "/Bea___Smith.vcf";
    EXPECT_EQ(requestsOf("fileTransferSend"), QStringList({fileSend(card, {st_ann})})) << "sent at once";
    QFile written(card);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("EMAIL:bea@example.com\r\n"));
    pane->attachItemTypeSelected(AttachItemType::Contact, id + 100);
    EXPECT_TRUE(requestsOf("fileTransferSend").isEmpty()) << "no such contact";

    pane->attachItemTypeSelected(AttachItemType::Appointment, QByteArray("BEGIN:VEVENT\nSUMMARY:  Team lunch\nEND"));
    EXPECT_TRUE(stripShown(pane));
    EXPECT_EQ(stripText(pane, "filename"), "Team lunch.vcs");
    action(pane, "sendMessage")->trigger();
    const QStringList first = requestsOf("fileTransferSend");
    ASSERT_EQ(first.size(), 1);
    pane->attachItemTypeSelected(AttachItemType::Appointment, QByteArray("SUMMARY:Team lunch"));
    action(pane, "sendMessage")->trigger();
    const QStringList second = requestsOf("fileTransferSend");
    ASSERT_EQ(second.size(), 1) << "a second appointment at once is sent too";
    EXPECT_NE(first, second);
    for (const QString& sent : first + second) EXPECT_TRUE(sent.contains(folder + "/")) << sent.toStdString();

    // A picked card from elsewhere is staged as a copy in the folder; the original stays.
    const QString picked = QDir(m_files.path()).filePath("ann.vcf");
    QFile original(picked);
    ASSERT_TRUE(original.open(QIODevice::WriteOnly));
    original.write("BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n");
    original.close();
    pane->stageAttachment(false, picked);
    pane->onSendClicked();
    EXPECT_EQ(requestsOf("fileTransferSend"), QStringList({fileSend(folder + "/ann.vcf", {st_ann})}));
    EXPECT_TRUE(QFile::exists(picked));
}

TEST_F(ConversationPaneAttachmentsTest, VoiceNotesGoToTheParticipantOrTheConference) {
    struct Case {
        const char* chat;
        QStringList to;
    } const cases[] = {{st_chat, {st_ann}}, {st_conference, {st_conference}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chat);
        ConversationPane* pane = open(c.chat);
        EXPECT_EQ(titled(pane, "Send"), QStringList({"sendMessage"})) << "the voice-note bar's is out of reach";
        pane->attachItemTypeSelected(AttachItemType::VoiceNote, QVariant());
        ASSERT_NE(recorder(pane), nullptr);
        EXPECT_EQ(titled(pane, "Send"), QStringList({"sendVoiceNote"}));
        EXPECT_FALSE(inputAreaShown(pane));
        EXPECT_EQ(actions(pane), QStringList({"quitVoiceNoteMode", "reRecordVoiceNote", "sendVoiceNote"}));
        EXPECT_FALSE(action(pane, "sendVoiceNote")->isEnabled());
        EXPECT_FALSE(m_navigationPane->backButtonsVisible());

        pane->sendVoiceNote();
        EXPECT_TRUE(requestsOf("fileTransferSend").isEmpty()) << "nothing recorded";
        ASSERT_NE(recorder(pane), nullptr) << "still in voice-note mode";

        recordNote(pane);
        EXPECT_TRUE(action(pane, "sendVoiceNote")->isEnabled());
        const QString note = recorder(pane)->filePath();
        action(pane, "sendVoiceNote")->trigger();
        EXPECT_EQ(requestsOf("fileTransferSend"), QStringList({fileSend(note, c.to)}));
        EXPECT_TRUE(QFile::exists(note)) << "kept for the transfer";
        iface::testing::turnLoop();
        EXPECT_EQ(recorder(pane), nullptr);
        EXPECT_TRUE(inputAreaShown(pane));
        EXPECT_TRUE(m_navigationPane->backButtonsVisible());
        EXPECT_TRUE(actions(pane).contains("sendMessage"));
        EXPECT_EQ(titled(pane, "Send"), QStringList({"sendMessage"}));
    }
}

TEST_F(ConversationPaneAttachmentsTest, CancellingVoiceNoteModeDeletesTheNoteAndAutoRecordStartsAtOnce) {
    ConversationPane* pane = open(st_chat);
    pane->onBubbleListControlUserAction("ReplyByVoiceNote", QVariant());
    recordNote(pane);
    const QString note = recorder(pane)->filePath();
    action(pane, "quitVoiceNoteMode")->trigger();
    iface::testing::turnLoop();
    EXPECT_EQ(recorder(pane), nullptr);
    EXPECT_FALSE(QFile::exists(note));
    EXPECT_TRUE(requestsOf("fileTransferSend").isEmpty());

    m_services->pavServices()->optionsManager()->setValue(pav::OptionsManager::autoRecordVoiceNotes, true);
    pane->attachItemTypeSelected(AttachItemType::VoiceNote, QVariant());
    iface::testing::turnLoop();
    ASSERT_NE(recorder(pane), nullptr);
    EXPECT_EQ(recorder(pane)->state(), VoiceNoteRecorder::Recording);
    m_services->pavServices()->optionsManager()->setValue(pav::OptionsManager::autoRecordVoiceNotes, false);
    pane->quitVoiceNoteMode();
}

// The recorder replaces a composer being typed: the composer gives up the focus (no keys reach it
// hidden), committing what was typed, and comes back with it once the recorder is left.
TEST_F(ConversationPaneAttachmentsTest, ARecorderReplacingATypedComposerTakesItsFocusAndKeepsItsText) {
    ConversationPane* pane = open(st_chat);
    auto* input = pane->page()->findChild<SmartTextArea*>(QStringLiteral("input"));
    ASSERT_NE(input, nullptr);
    input->requestFocus();
    iface::testing::turnLoop();
    input->findChild<wm::rillwork::TextArea*>()->type("Half a thought");
    pane->onBubbleListControlUserAction("ReplyByVoiceNote", QVariant());
    iface::testing::turnLoop();
    ASSERT_NE(recorder(pane), nullptr);
    EXPECT_FALSE(input->isFocused());
    EXPECT_EQ(input->text(), "Half a thought");
    action(pane, "quitVoiceNoteMode")->trigger();
    iface::testing::turnLoop();
    EXPECT_TRUE(inputAreaShown(pane));
    EXPECT_FALSE(input->isFocused());
    EXPECT_EQ(input->text(), "Half a thought");
}

TEST_F(ConversationPaneAttachmentsTest, CopyAndEmailTheChat) {
    for (int i = 0; i < 3; ++i)
        m_core.put("message", {{"id", QString::number(i)},
                               {"conv", "c1"},
                               {"type", i == 1 ? "Ping" : "Text"},
                               {"status", "Delivered"},
                               {"incoming", i != 2},
                               {"senderUri", i == 2 ? st_me : st_ann},
                               {"message", QString("m%1").arg(i)}});
    putChat(st_chat, {st_ann}, false, 3);
    ConversationPane* pane = open(st_chat);
    const QString text = "Ann: m0\nAnn: PING!!!\nMe: m2\n";
    action(pane, "copyChat")->trigger();
    ASSERT_TRUE(m_core.waitFor([&] { return lastToast() == "Chat Copied"; }));
    EXPECT_EQ(wm::system::Clipboard().value("text/plain"), text.toUtf8());

    action(pane, "emailChat")->trigger();
    ASSERT_TRUE(m_core.waitFor([&] { return lastToast() == "Email accounts haven't been added yet."; }));
    EXPECT_TRUE(wm::system::InvokeManager::invocations().isEmpty());

    wm::pim::account::AccountService::setAccounts({wm::pim::account::Account(3, {7}, {})});
    action(pane, "emailChat")->trigger();
    ASSERT_TRUE(m_core.waitFor([&] { return !wm::system::InvokeManager::invocations().isEmpty(); }));
    const QVariantMap data =
        wm::PpsObject::decode(wm::system::InvokeManager::invocations().first().data()).value("data").toMap();
    EXPECT_TRUE(data.value("subject").toString().startsWith("Chat with Ann on "));
    EXPECT_EQ(data.value("body").toString(), text);
    EXPECT_EQ(conversations().messageStore()->batchSize(), pav::ConversationManager::messageBatch);
}

TEST_F(ConversationPaneAttachmentsTest, APaneClosedWhileTheHistoryLoadsLetsTheWindowGo) {
    putChat(st_chat, {st_ann}, false, 2);
    QPointer<ConversationPane> pane = open(st_chat);
    pane->copyChat();
    EXPECT_EQ(conversations().messageStore()->batchSize(), pav::ConversationManager::bulkMessageBatch);
    delete pane.data();
    EXPECT_EQ(conversations().messageStore()->batchSize(), pav::ConversationManager::messageBatch);
    m_core.serve();
    EXPECT_NE(lastToast(), "Chat Copied");
}

}  // namespace
}  // namespace pavui
