// File transfer bubbles on two phones, A and B, contacts of each other, each with the whole UI
// services bundle: a PDF that B accepts through the save picker, arrives byte for byte and opens on
// a tap; a second file that A cancels from its bubble; a voice note that B plays, saves and answers.
#include "BubblePhonesTest.h"
#include "CoreLog.h"
#include "pav/ConversationManager.h"
#include "pavui/FileTransferUtil.h"
#include "pavui/bubbles/AppointmentControl.h"
#include "pavui/bubbles/BubbleList.h"
#include "pavui/bubbles/ContactCardControl.h"
#include "pavui/bubbles/InboundFileTransferContent.h"
#include "pavui/bubbles/InboundFileTransferMessage.h"
#include "pavui/bubbles/OutboundFileTransferMessage.h"
#include "pavui/bubbles/VoiceNoteContent.h"
#include "platform/pim/contacts/ContactService.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>
#include <QtGui/QImage>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using wm::rillwork::pickers::FilePicker;
using wm::system::InvokeManager;

const QString& peer = pav::test::BubblePhonesTest::st_peer;

QByteArray bytes(int size, int seed) {
    QByteArray out;
    for (int i = 0; i < size; ++i) out.append(static_cast<char>((i * 7 + seed) % 256));
    return out;
}

QString labelOf(QObject* bubble, const char* name) {
    auto* label = bubble ? bubble->findChild<wm::rillwork::Label*>(name) : nullptr;
    return label ? label->text() : QStringLiteral("<missing>");
}

using FileTransferBubblesProcessTest = pav::test::BubblePhonesTest;

TEST_F(FileTransferBubblesProcessTest, APdfAcceptedThroughThePickerACancelledFileAndAVoiceNote) {
    InvokeManager::reset();
    const QByteArray pdfBytes = "%PDF-1.4\n" + bytes(30 * 1024, 3);
    const QString pdf = write("report.pdf", pdfBytes);
    const QByteArray noteBytes = "#!AMR\n" + bytes(2000, 11);
    const QString note = write("hello.amr", noteBytes);
    const QString savedPdf = m_received + "/report.pdf";
    const QString savedNote = m_received + "/kept.amr";
    QString chat;   // on A
    QString chatB;  // on B
    BubbleList* listA = nullptr;
    BubbleList* listB = nullptr;
    QStringList actionsB;  // the user actions B's list passed on
    bool cancelled = false;
    QObject context;
    QString played;
    pav::testing::Script script;
    const auto inbound = [&](int i) { return bubbleAt<InboundFileTransferMessage>(listB, i); };
    const auto recordB = [&](int i) {
        InboundFileTransferMessage* bubble = inbound(i);
        return bubble ? m_uiB->transfers->fileTransfer(bubble->row().message.fileTransferId()) : pav::FileTransfer();
    };
    openChat(script, chat);
    script
        .step(
            "A sends B a PDF",
            [&] {
                listA = m_uiA->open(chat);
                m_uiA->transfers->sendFileTransfer(pdf, {peer}, "the report");
            },
            afterUiEvents([&] {
                chatB = m_uiB->conversations->oneToOneConversationUri(peer);
                return !chatB.isEmpty() && m_uiB->conversations->messages(chatB).size() >= 1;
            }))
        .step(
            "B's bubble shows the offer", [&] { listB = m_uiB->open(chatB); }, afterUiEvents([&] {
                auto* content = inbound(0) ? qobject_cast<InboundFileTransferContent*>(inbound(0)->content()) : nullptr;
                return content && content->fileTransfer().status() == "Request";
            }))
        .step(
            "B opens the save picker and cancels it",
            [&] {
                wm::rillwork::Control* content = inbound(0)->content();
                ASSERT_NE(content, nullptr);
                EXPECT_EQ(labelOf(content, "titleLabel"), "");
                EXPECT_TRUE(content->findChild<wm::rillwork::Container*>("acceptDeclineContainer")->isVisible());
                EXPECT_EQ(labelOf(content, "descriptionLabel"), "the report");
                FilePicker::setNextCancel();
                content->findChild<wm::rillwork::Button*>("acceptButton")->click();
                FilePicker* picker = FilePicker::lastOpened();
                ASSERT_NE(picker, nullptr);
                EXPECT_EQ(picker->type(), 31);
                EXPECT_EQ(picker->defaultType(), 2);
                EXPECT_EQ(picker->defaultSaveFileNames(), QStringList({"report.pdf"}));
                QObject::connect(picker, &FilePicker::canceled, &context, [&] { cancelled = true; });
            },
            afterUiEvents([&] { return cancelled; }))
        .step(
            "nothing was sent; B picks a path",
            [&] {
                EXPECT_EQ(pav::test::requestsLogged(m_b.log(), "fileTransferAccept"), 0);
                FilePicker::setNextResult({savedPdf});
                inbound(0)->content()->findChild<wm::rillwork::Button*>("acceptButton")->click();
            },
            afterUiEvents([&] {
                return recordB(0).status() == "Done" &&
                       labelOf(inbound(0)->content(), "titleLabel") == "File received.";
            }))
        .step(
            "the file arrived equal; a tap opens it; A sends a second file",
            [&] {
                EXPECT_EQ(pav::test::requestsLogged(m_b.log(), "fileTransferAccept"), 1);
                EXPECT_EQ(readAll(savedPdf), pdfBytes);
                InvokeManager::reset();
                inbound(0)
                    ->content()
                    ->findChild<wm::rillwork::ImageView*>("fileTransferIcon")
                    ->findChild<wm::rillwork::TapHandler*>()
                    ->tap();
                ASSERT_EQ(InvokeManager::invocations().size(), 1);
                EXPECT_EQ(InvokeManager::invocations()[0].target(), "");
                EXPECT_EQ(InvokeManager::invocations()[0].uri(), QUrl::fromLocalFile(recordB(0).path()));
                m_uiA->transfers->sendFileTransfer(write("second.pdf", bytes(4096, 5)), {peer}, "");
            },
            afterUiEvents([&] {
                auto* sent = bubbleAt<OutboundFileTransferMessage>(listA, 1);
                return sent && sent->content() && recordB(1).status() == "Request";
            }))
        .step(
            "A cancels it from its bubble: B shows the abort reason",
            [&] {
                bubbleAt<OutboundFileTransferMessage>(listA, 1)
                    ->content()
                    ->findChild<wm::rillwork::Button*>("cancelButton")
                    ->click();
            },
            afterUiEvents([&] {
                return recordB(1).status() == "Aborted" && inbound(1)->content() &&
                       labelOf(inbound(1)->content(), "titleLabel") ==
                           FileTransferUtil::abortReasonText(recordB(1).abortReason().toUtf8().constData());
            }))
        .step(
            "A sends a voice note",
            [&] {
                const QString reason = FileTransferUtil::abortReasonText(recordB(1).abortReason().toUtf8().constData());
                EXPECT_FALSE(reason.isEmpty());
                EXPECT_EQ(labelOf(inbound(1)->content(), "titleLabel"), reason);
                m_uiA->transfers->sendFileTransfer(note, {peer}, "listen");
            },
            afterUiEvents([&] {
                auto* content = inbound(2) ? qobject_cast<VoiceNoteContent*>(inbound(2)->content()) : nullptr;
                return content && content->fileTransfer().status() == "Done";
            }))
        .step(
            "B plays the note",
            [&] {
                auto* content = qobject_cast<VoiceNoteContent*>(inbound(2)->content());
                InvokeManager::reset();
                content->findChild<wm::rillwork::ImageView*>("voiceNoteButton")
                    ->findChild<wm::rillwork::TapHandler*>()
                    ->tap();
                ASSERT_EQ(InvokeManager::invocations().size(), 1);
                EXPECT_EQ(InvokeManager::invocations()[0].target(), "sys.mediaplayer.previewer");
                played = content->temporaryFile()->fileName();
                EXPECT_EQ(InvokeManager::invocations()[0].uri(), QUrl("file://" + played));
                EXPECT_EQ(readAll(played), noteBytes);
            },
            [&] { return pav::test::requestsLogged(m_b.log(), "clearSystemNotifications") == 1; })
        .step(
            "B saves the note and answers by voice",
            [&] {
                auto* content = qobject_cast<VoiceNoteContent*>(inbound(2)->content());
                QObject::connect(listB, &BubbleList::bubbleListControlUserAction, &context,
                                 [&](const QVariant& type, const QVariant& data) {
                                     actionsB << type.toString() + (data.isValid() ? " with data" : "");
                                 });
                FilePicker::setNextResult({savedNote});
                content->actionSet()->at(0)->trigger();
                content->actionSet()->at(1)->trigger();
            },
            afterUiEvents([&] {
                return QFile::exists(savedNote) && actionsB.size() == 1 &&
                       pav::test::requestsLogged(m_b.log(), "clearSystemNotifications") == 3;
            }));
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(readAll(savedNote), noteBytes);
    EXPECT_EQ(actionsB, QStringList({"ReplyByVoiceNote"}));
    stopUis();
    EXPECT_FALSE(QFile::exists(played)) << "the playback copy goes with the bubble";
}

QStringList actionTitles(wm::rillwork::Control* control) {
    QStringList titles;
    for (int s = 0; s < control->actionSetCount(); ++s)
        for (int i = 0; i < control->actionSetAt(s)->count(); ++i) titles << control->actionSetAt(s)->at(i)->title();
    return titles;
}

QByteArray vCard(const std::string& pin) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cy Cole\r\nX-PAV-PIN:" + QByteArray::fromStdString(pin) +
           "\r\nPHOTO;ENCODING=BASE64;TYPE=PNG:" + png.toBase64() + "\r\nEND:VCARD\r\n";
}

// Two cards, one naming a PIN nobody has and one naming A's, and an appointment, each opened on B
// and on A; the first card's invitation goes once B's contact list gains its PIN.
TEST_F(FileTransferBubblesProcessTest, ContactCardsAndAnAppointment) {
    wm::pim::contacts::ContactService::seed({});
    const QString unknownCard = write("cy.vcf", vCard("2a3b1c4d"));
    const QString knownCard = write("al.vcf", vCard(m_a.pin()));
    const QString meeting = write("meeting.vcs",
                                  "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Plan\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n");
    QString chat;
    QString chatB;
    BubbleList* listA = nullptr;
    BubbleList* listB = nullptr;
    const auto contentB = [&](int i) -> wm::rillwork::Control* {
        InboundFileTransferMessage* bubble = bubbleAt<InboundFileTransferMessage>(listB, i);
        return bubble ? bubble->content() : nullptr;
    };
    const auto doneB = [&](int i) {
        auto* bubble = bubbleAt<InboundFileTransferMessage>(listB, i);
        return bubble && m_uiB->transfers->fileTransfer(bubble->row().message.fileTransferId()).status() == "Done";
    };
    const auto icon = [&](int i) {
        wm::rillwork::Control* content = contentB(i);
        return content ? content->findChild<wm::rillwork::ImageView*>("icon") : nullptr;
    };
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A sends B a card with a PIN nobody has",
            [&] {
                listA = m_uiA->open(chat);
                m_uiA->transfers->sendFileTransfer(unknownCard, {peer}, "");
            },
            afterUiEvents([&] {
                chatB = m_uiB->conversations->oneToOneConversationUri(peer);
                if (!chatB.isEmpty() && !listB) listB = m_uiB->open(chatB);
                return listB && doneB(0) && qobject_cast<ContactCardControl*>(contentB(0)) && icon(0) &&
                       actionTitles(icon(0)).size() == 3;
            }))
        .step(
            "B sees the photo and the invitation first; B saves and opens the card; A sends a card of A",
            [&] {
                auto* card = qobject_cast<ContactCardControl*>(contentB(0));
                EXPECT_FALSE(icon(0)->image().isNull()) << "the card's photo";
                EXPECT_EQ(actionTitles(icon(0)), QStringList({"Invite To PAV", "Save To Contacts", "Open"}));
                InvokeManager::reset();
                card->actionSet()->at(1)->trigger();
                ASSERT_NE(card->toast(), nullptr);
                EXPECT_EQ(card->toast()->body(), "Contact saved.");
                wm::pim::contacts::ContactService service;
                EXPECT_EQ(service.contacts(wm::pim::contacts::ContactListFilters()).size(), 1);
                card->actionSet()->at(2)->trigger();
                ASSERT_EQ(InvokeManager::invocations().size(), 1);
                EXPECT_EQ(InvokeManager::invocations()[0].target(), "sys.pim.contacts.card.viewer");
                EXPECT_EQ(readAll(InvokeManager::invocations()[0].uri().toLocalFile()), vCard("2a3b1c4d"));
                m_uiA->transfers->sendFileTransfer(knownCard, {peer}, "");
            },
            afterUiEvents([&] {
                return doneB(1) && icon(1) && actionTitles(icon(1)) == QStringList({"Save To Contacts", "Open"});
            }))
        .step(
            "B's contact list on the server gains the card's PIN: B's core knows a user for it",
            [&] {
                auto* card = qobject_cast<ContactCardControl*>(contentB(0));
                EXPECT_EQ(actionTitles(icon(0)), QStringList({"Invite To PAV", "Save To Contacts", "Open"}));
                EXPECT_EQ(card->pin(), "2a3b1c4d");
                ASSERT_TRUE(m_server.StandInServer::addContact(m_b.pin(), "2a3b1c4d", "Cy"));
            },
            afterUiEvents([&] { return m_uiB->contacts->pinLookupState("2a3b1c4d") == 0; }))
        .step(
            "at the bubble's next update the invitation is gone",
            [&] {
                auto* bubble = bubbleAt<InboundFileTransferMessage>(listB, 0);
                bubble->setData(bubble->row());
                auto* card = qobject_cast<ContactCardControl*>(contentB(0));
                ASSERT_NE(card, nullptr);
                EXPECT_EQ(actionTitles(icon(0)), QStringList({"Save To Contacts", "Open"}));
                EXPECT_EQ(card->pin(), "");
            },
            [] { return true; })
        .step(
            "a known PIN gets no invitation; A sends an appointment",
            [&] { m_uiA->transfers->sendFileTransfer(meeting, {peer}, "the plan"); }, afterUiEvents([&] {
                auto* sent = bubbleAt<OutboundFileTransferMessage>(listA, 2);
                return doneB(2) && qobject_cast<AppointmentControl*>(contentB(2)) && sent &&
                       qobject_cast<AppointmentControl*>(sent->content());
            }))
        .step(
            "B adds it to the calendar; A opens its own",
            [&] {
                auto* appointment = qobject_cast<AppointmentControl*>(contentB(2));
                auto* thumbnail = appointment->findChild<wm::rillwork::ImageView*>("appointmentThumbnail");
                EXPECT_EQ(actionTitles(thumbnail), QStringList({"Add To Calendar"}));
                InvokeManager::reset();
                thumbnail->actionSetAt(0)->at(0)->trigger();
                bubbleAt<OutboundFileTransferMessage>(listA, 2)
                    ->content()
                    ->findChild<wm::rillwork::ImageView*>("appointmentThumbnail")
                    ->findChild<wm::rillwork::TapHandler*>()
                    ->tap();
                const QList<wm::system::InvokeRequest> invoked = InvokeManager::invocations();
                ASSERT_EQ(invoked.size(), 2);
                for (const wm::system::InvokeRequest& r : invoked) EXPECT_EQ(r.target(), "sys.pim.calendar.viewer.ics");
                EXPECT_EQ(readAll(invoked[0].uri().toLocalFile()), readAll(meeting));
                EXPECT_EQ(readAll(invoked[1].uri().toLocalFile()), readAll(meeting));
            },
            [] { return true; });
    ASSERT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
