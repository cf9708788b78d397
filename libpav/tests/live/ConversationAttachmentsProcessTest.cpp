// Attachments from a conversation pane on two phones, A and B, contacts of each other: a file of
// exactly 6 MiB reaches B, one byte more is refused with the dialog and never leaves A; a contact
// card and an appointment written in A's transfer folder reach B; a voice note goes to B.
#include "BubblePhonesTest.h"
#include "CoreLog.h"
#include "libpav/tests/ShownToasts.h"
#include "pav/ConversationManager.h"
#include "pav/FileSystemManager.h"
#include "pav/FileTransfer.h"
#include "pav/FileTransferManager.h"
#include "pav/MessageType.h"
#include "pavui/ActivityContext.h"
#include "pavui/InformationDialog.h"
#include "pavui/NavigationContext.h"
#include "pavui/chats/AttachItemsPane.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/chats/VoiceNoteRecorder.h"
#include "platform/multimedia/MediaPlayer.h"
#include "platform/pim/contacts/ContactService.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"
#include "testing/phone/Story.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;

const QString& peer = pav::test::BubblePhonesTest::st_peer;

class ConversationAttachmentsProcessTest : public pav::test::BubblePhonesTest {
protected:
    ConversationAttachmentsProcessTest() {
        pav::FileSystemManager::setSharedRoot(m_shared.path());
        // A's core may send from the shared area, as from the device's.
        m_a.addConfig(pav::testing::phone::Service::Core,
                      "fileTransfer.transmit.directory = $HOME/tmp/transfer/\n"
                      "fileTransfer.transmit.directory = " +
                          m_shared.path().toStdString() + "/\n");
    }
    ~ConversationAttachmentsProcessTest() override {
        pavtest::finishShownToasts();
        m_navigationPane.reset();
        m_transfersB.reset();
        iface::testing::turnLoop();
        stopUis();
        wm::pim::contacts::ContactService::seed({});
        pav::FileSystemManager::setSharedRoot(QString());
    }
    ConversationPane* open(const QString& chat) {
        ConversationPane* pane =
            ConversationPane::create(PageContext{m_navigation, m_activity, m_uiA->services}, {}, {}, chat, true, false);
        m_navigation->push(pane, true);
        return pane;
    }
    // A file of that size (sparse) in A's outbox.
    QString sized(const QString& name, qint64 size) const {
        const QString path = m_outbox + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
        return path;
    }
    // The names of the files offered to B in its chat, in order.
    QStringList offeredToB(const QString& chatB) const {
        QStringList names;
        const pav::ConversationManager::Messages messages = m_uiB->conversations->messages(chatB);
        for (int i = 0; i < messages.size(); ++i)
            if (messages.at(i).type() == pav::MessageType::FileTransfer)
                names << m_uiB->transfers->fileTransfer(messages.at(i).fileTransferId()).suggestedFilename();
        return names;
    }

    QTemporaryDir m_shared;
    QExplicitlySharedDataPointer<iface::ObservableListImpl<pav::FileTransfer>> m_transfersB;
    std::unique_ptr<wm::rillwork::NavigationPane> m_navigationPane{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigation{new NavigationContext(m_navigationPane.get())};
    SpActivityContext m_activity{new ActivityContext};
};

TEST_F(ConversationAttachmentsProcessTest, FilesCardsAppointmentsAndAVoiceNoteReachB) {
    QString chat;  // on A
    QString chatB;
    ConversationPane* pane = nullptr;
    QString folder;
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A sends a file of exactly 6 MiB",
            [&] {
                // B keeps its transfer list while the story reads it.
                m_transfersB = m_uiB->transfers->fileTransfers();
                pane = open(chat);
                folder = ConversationPane::transferDirectory(chat);
                pane->stageAttachment(false, sized("six.bin", 6291456));
                EXPECT_EQ(pane->findChild<InformationDialog*>(), nullptr);
                pane->page()->findChild<wm::rillwork::ActionItem*>("sendMessage")->trigger();
            },
            afterUiEvents([&] {
                chatB = m_uiB->conversations->oneToOneConversationUri(peer);
                return !chatB.isEmpty() && offeredToB(chatB) == QStringList({"six.bin"});
            }))
        .step(
            "one byte more opens the dialog; after OK nothing was sent",
            [&] {
                pane->stageAttachment(false, sized("seven.bin", 6291457));
                InformationDialog* dialog = pane->findChild<InformationDialog*>();
                ASSERT_NE(dialog, nullptr);
                dialog->dialog()->findChild<wm::rillwork::Button*>("okButtonLabel")->click();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_FALSE(pane->page()->findChild<wm::rillwork::ActionItem*>("sendMessage")->isEnabled());
                pane->onSendClicked();
            },
            afterUiEvents([&] { return pav::test::requestsLogged(m_a.log(), "fileTransferSend") >= 1; }))
        .step(
            "a contact card and an appointment written in A's transfer folder",
            [&] {
                EXPECT_EQ(pav::test::requestsLogged(m_a.log(), "fileTransferSend"), 1);
                wm::pim::contacts::Contact card;
                card.setDisplayName("Cy Card");
                card.addAttribute({wm::pim::contacts::AttributeKind::Phone, 0, "+15550100"});
                pane->attachItemTypeSelected(AttachItemType::Contact,
                                             wm::pim::contacts::ContactService::addContact(card));
                pane->attachItemTypeSelected(AttachItemType::Appointment,
                                             QByteArray("BEGIN:VCALENDAR\nSUMMARY:Team lunch\nEND:VCALENDAR\n"));
                pane->onSendClicked();
                EXPECT_TRUE(QFile::exists(folder + "/Cy Card.vcf"));
            },
            afterUiEvents([&] {
                return offeredToB(chatB) == QStringList({"six.bin", "Cy Card.vcf", "Team lunch.vcs"});
            }))
        .step(
            "a voice note goes to B",
            [&] {
                pane->attachItemTypeSelected(AttachItemType::VoiceNote, QVariant());
                auto* recorder = pane->page()->findChild<VoiceNoteRecorder*>();
                ASSERT_NE(recorder, nullptr);
                recorder->findChild<wm::rillwork::TapHandler*>()->tap();
                iface::testing::turnLoop();
                recorder->findChild<wm::multimedia::AudioRecorder*>()->reportDuration(2000);
                recorder->findChild<wm::rillwork::TapHandler*>()->tap();
                iface::testing::turnLoop();
                ASSERT_EQ(recorder->state(), VoiceNoteRecorder::ReadyToSend);
                QFile note(recorder->filePath());
                ASSERT_TRUE(note.open(QIODevice::WriteOnly));
                note.write("#!AMR\n" + QByteArray(3000, 'v'));
                note.close();
                pane->sendVoiceNote();
            },
            afterUiEvents([&] { return offeredToB(chatB).size() == 4; }));
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
