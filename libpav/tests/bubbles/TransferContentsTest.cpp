// The typed file transfer contents: voice note (states, playback copy, save, reply), appointment
// (states, calendar viewer) and contact card (photo, actions, PIN invitation, saving, viewer).
#include "TransferBubbleSupport.h"

#include "pav/ContactManager.h"
#include "pavui/bubbles/AppointmentControl.h"
#include "pavui/bubbles/ContactCardControl.h"
#include "pavui/bubbles/InboundFileTransferMessage.h"
#include "pavui/bubbles/OutboundFileTransferMessage.h"
#include "pavui/bubbles/VoiceNoteContent.h"
#include "platform/pim/contacts/ContactService.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryFile>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>

#include <functional>
#include <memory>

namespace pavui {
namespace {

using namespace pavui::test;
using wm::rillwork::pickers::FilePicker;
using wm::system::InvokeManager;

QStringList actionTitles(wm::rillwork::Control* control) {
    QStringList titles;
    for (int s = 0; s < control->actionSetCount(); ++s)
        for (int i = 0; i < control->actionSetAt(s)->count(); ++i) titles << control->actionSetAt(s)->at(i)->title();
    return titles;
}

QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray card(const QByteArray& photoLine) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cy Cole\r\nTEL:+1 555 0100\r\nX-PAV-PIN:2A3B1\r\n" + photoLine +
           "END:VCARD\r\n";
}

QByteArray photoLine(const QByteArray& image) { return "PHOTO;ENCODING=BASE64;TYPE=PNG:" + image.toBase64() + "\r\n"; }

class TransferContentsTest : public TransferBubbleTest {
protected:
    QVariant property(QObject* content, const char* name) {
        return content->findChild<wm::rillwork::Container*>(QString(), Qt::FindDirectChildrenOnly)->property(name);
    }
    // A new bubble of that class given the row; the caller deletes it.
    template <class Bubble>
    wm::rillwork::Control* show(const BubbleElement& row) {
        auto* bubble = new Bubble(m_services);
        bubble->setData(row);
        iface::testing::turnLoop();
        return bubble;
    }
};

TEST_F(TransferContentsTest, VoiceNoteStatesPerDirection) {
    struct Case {
        const char* name;
        bool incoming;
        QJsonObject fields;
        QString status, percent;
        bool progress, actions;
    };
    const Case cases[] = {
        {"offered", true, {{"status", "Request"}}, "Pending", "3.00 KB", false, false},
        {"receiving",
         true,
         {{"status", "Progressing"}, {"currentSize", 1536}},
         "Receiving voice note...",
         "1.50 KB/3.00 KB",
         true,
         false},
        {"received", true, {}, "Voice note received", "3.00 KB", false, true},
        {"declined", true, {{"status", "Aborted"}, {"abortReason", "Timeout"}}, "Declined", "3.00 KB", false, false},
        {"waiting", false, {{"status", "Request"}}, "Waiting for recipient to accept", "3.00 KB", false, false},
        {"sending",
         false,
         {{"status", "Progressing"}, {"currentSize", 1024}},
         "Sending voice note...",
         "1,024 bytes/3.00 KB",
         true,
         false},
        {"sent", false, {}, "Voice note sent", "3.00 KB", false, false},
        {"sent, aborted",
         false,
         {{"status", "Aborted"}, {"abortReason", "Timeout"}},
         "Timeout.",
         "3.00 KB",
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject fields = c.fields;
        fields["contentType"] = "audio/amr";
        fields["incoming"] = c.incoming;
        fields["path"] = filePath("local-name.amr");
        fields["suggestedFilename"] = "peer-name.amr";
        publish(fields);
        VoiceNoteContent content(m_services);
        content.setData(transferRow(c.incoming));
        EXPECT_EQ(property(&content, "status").toString(), c.status);
        EXPECT_EQ(property(&content, "percentCompleteLabel").toString(), c.percent);
        EXPECT_EQ(property(&content, "pregressVisible").toBool(), c.progress);
        EXPECT_EQ(property(&content, "isIncoming").toBool(), c.incoming);
        EXPECT_EQ(property(&content, "fileName").toString(), c.incoming ? "peer-name.amr" : "local-name.amr");
        auto* button = child<wm::rillwork::ImageView>(&content, "voiceNoteButton");
        EXPECT_EQ(actionTitles(button), c.actions ? QStringList({"Save", "Reply By Voice Note"}) : QStringList());
    }
}

TEST_F(TransferContentsTest, PlayingAVoiceNoteUsesAByteExactPrivateCopy) {
    QByteArray note("#!AMR\n");
    for (int i = 0; i < 600; ++i) note.append(static_cast<char>(i % 256));
    note.append("\r\n\0tail", 7);
    writeFile(filePath("note.amr"), note);
    publish({{"contentType", "audio/amr"},
             {"status", "Progressing"},
             {"path", filePath("note.amr")},
             {"description", "listen"}});
    auto content = std::make_unique<VoiceNoteContent>(m_services);
    content->setData(transferRow(true));
    EXPECT_EQ(property(content.get(), "voiceNoteDescription").toString(), "listen");
    EXPECT_TRUE(property(content.get(), "descriptionVisible").toBool());
    tap(content.get(), "voiceNoteButton");
    EXPECT_TRUE(InvokeManager::invocations().isEmpty()) << "nothing plays before the note is here";
    EXPECT_EQ(content->temporaryFile(), nullptr);

    publish({{"contentType", "audio/amr"}, {"path", filePath("note.amr")}, {"suggestedFilename", "hi.amr"}});
    tap(content.get(), "voiceNoteButton");
    const QString first = content->temporaryFile()->fileName();
    EXPECT_EQ(readFile(first), note);
    EXPECT_EQ(QFileInfo(first).absolutePath(), pav::FileSystemManager::transferDirectory());
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith("tmpFile_"));
    EXPECT_TRUE(first.endsWith(".amr"));
    ASSERT_EQ(InvokeManager::invocations().size(), 1);
    const wm::system::InvokeRequest request = InvokeManager::invocations()[0];
    EXPECT_EQ(request.target(), "sys.mediaplayer.previewer");
    EXPECT_EQ(request.action(), "wm.action.VIEW");
    EXPECT_EQ(request.mimeType(), "audio/amr");
    EXPECT_EQ(request.uri(), QUrl("file://" + first));
    EXPECT_EQ(request.fileTransferMode(), 4);
    const QVariantMap data = wm::PpsObject::decode(request.data());
    EXPECT_EQ(data.value("contentUri").toString(), "file://" + first);
    EXPECT_EQ(data.value("contentTitle").toString(), "hi.amr");
    EXPECT_EQ(sentToCore(), QStringList({R"({"clearSystemNotifications":null})"}));

    tap(content.get(), "voiceNoteButton");
    const QString second = content->temporaryFile()->fileName();
    EXPECT_NE(second, first);
    EXPECT_FALSE(QFileInfo::exists(first)) << "the next playback replaces the copy";
    content.reset();
    EXPECT_FALSE(QFileInfo::exists(second)) << "the copy goes with the control";
    EXPECT_EQ(readFile(filePath("note.amr")), note);
}

TEST_F(TransferContentsTest, SavingAVoiceNoteCopiesItOnceToThePickedPath) {
    writeFile(filePath("note.amr"), QByteArray("amr\0bytes", 9));
    publish({{"contentType", "audio/amr"}, {"path", filePath("note.amr")}});
    VoiceNoteContent content(m_services);
    content.setData(transferRow(true));
    auto* button = child<wm::rillwork::ImageView>(&content, "voiceNoteButton");
    ASSERT_EQ(button->actionSetCount(), 1);

    FilePicker::setNextCancel();
    button->actionSetAt(0)->at(0)->trigger();
    QPointer<FilePicker> picker = FilePicker::lastOpened();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->mode(), 1);
    EXPECT_EQ(picker->title(), "voice");
    EXPECT_EQ(picker->directories(), QStringList({m_shared.path() + "/voice"}));
    const QString time =
        QDateTime::fromSecsSinceEpoch(1781092800).toLocalTime().toString(Qt::ISODate).replace(':', '.');
    EXPECT_EQ(picker->defaultSaveFileNames(), QStringList({"Voice Note-" + time + ".amr"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker.isNull(); }, 5000));
    EXPECT_EQ(QDir(m_files.path()).entryList(QDir::Files), QStringList({"note.amr"})) << "cancelling copies nothing";
    EXPECT_EQ(sentToCore(), QStringList({R"({"clearSystemNotifications":null})"}));

    const QString saved = filePath("saved.amr");
    FilePicker::setNextResult({saved});
    button->actionSetAt(0)->at(0)->trigger();
    picker = FilePicker::lastOpened();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker.isNull(); }, 5000));
    EXPECT_EQ(readFile(saved), QByteArray("amr\0bytes", 9));
}

TEST_F(TransferContentsTest, AVoiceReplyLeavesThroughTheInboundBubble) {
    publish({{"contentType", "audio/amr"}});
    InboundFileTransferMessage bubble(m_services);
    QSignalSpy actions(&bubble, &BubbleListControl::bubbleListControlUserAction);
    bubble.setData(transferRow(true));
    auto* content = qobject_cast<VoiceNoteContent*>(bubble.content());
    ASSERT_NE(content, nullptr);
    content->actionSet()->at(1)->trigger();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0][0].toString(), "ReplyByVoiceNote");
    EXPECT_FALSE(actions[0][1].isValid());
    EXPECT_EQ(sentToCore(), QStringList({R"({"clearSystemNotifications":null})"}));
}

TEST_F(TransferContentsTest, AppointmentStatesNamesAndTheCalendarViewer) {
    struct Case {
        const char* name;
        bool incoming;
        QJsonObject fields;
        QString status, fileName;
        bool action;
    };
    const QString sentPath = "/accounts/1000/shared/documents/meeting.vcs";
    const Case cases[] = {
        {"offered", true, {{"status", "Request"}}, "Pending", "peer.vcs", false},
        {"receiving", true, {{"status", "Progressing"}}, "Receiving appointment ", "peer.vcs", false},
        {"received", true, {}, "Appointment received", "peer.vcs", true},
        {"declined", true, {{"status", "Aborted"}}, "Declined", "peer.vcs", false},
        {"sending",
         false,
         {{"status", "Progressing"}, {"path", sentPath}},
         "Sending appointment",
         "meeting.vcs",
         false},
        {"sent", false, {{"path", sentPath}}, "Appointment sent", "meeting.vcs", false},
        {"sent, aborted",
         false,
         {{"status", "Aborted"}, {"abortReason", "Expired"}, {"path", "/d/"}},
         "Expired.",
         "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject fields = c.fields;
        fields["contentType"] = "text/x-vcalendar";
        fields["incoming"] = c.incoming;
        fields["suggestedFilename"] = "peer.vcs";
        publish(fields);
        AppointmentControl content(m_services);
        content.setData(transferRow(c.incoming));
        EXPECT_EQ(labelText(&content, "statusLabel"), c.status);
        EXPECT_EQ(labelText(&content, "fileNameLabel"), c.fileName);
        auto* thumbnail = child<wm::rillwork::ImageView>(&content, "appointmentThumbnail");
        EXPECT_EQ(actionTitles(thumbnail), c.action ? QStringList({"Add To Calendar"}) : QStringList());
        if (c.action) {
            EXPECT_EQ(thumbnail->actionSetAt(0)->title(), c.fileName);
        }
    }

    InvokeManager::reset();
    publish({{"contentType", "text/x-vcalendar"}, {"incoming", false}, {"path", sentPath}});
    AppointmentControl sent(m_services);
    sent.setData(transferRow(false));
    tap(&sent, "appointmentThumbnail");
    publish({{"contentType", "text/x-vcalendar"}, {"path", filePath("peer.vcs")}});
    AppointmentControl received(m_services);
    received.setData(transferRow(true));
    child<wm::rillwork::ImageView>(&received, "appointmentThumbnail")->actionSetAt(0)->at(0)->trigger();
    const QList<wm::system::InvokeRequest> invoked = InvokeManager::invocations();
    ASSERT_EQ(invoked.size(), 2);
    EXPECT_EQ(invoked[0].uri(), QUrl::fromLocalFile(sentPath));
    EXPECT_EQ(invoked[1].uri(), QUrl::fromLocalFile(filePath("peer.vcs")));
    for (const wm::system::InvokeRequest& r : invoked) {
        EXPECT_EQ(r.target(), "sys.pim.calendar.viewer.ics");
        EXPECT_EQ(r.action(), "wm.calendar.OPEN");
        EXPECT_EQ(r.mimeType(), "text/calendar");
        EXPECT_EQ(r.fileTransferMode(), 4);
        EXPECT_EQ(wm::PpsObject::decode(r.data()).value("accountId").toInt(), 0);
    }
}

TEST_F(TransferContentsTest, ContactCardStatesPerDirection) {
    struct Case {
        const char* name;
        bool incoming;
        QJsonObject fields;
        QString title, percent, fileName;
        bool progress;
    };
    const Case cases[] = {
        {"offered", true, {{"status", "Request"}}, "Pending", "3.00 KB", "peer.vcf", true},
        {"receiving",
         true,
         {{"status", "Progressing"}, {"currentSize", 1536}},
         "Receiving contact card...",
         "1.50 KB/3.00 KB",
         "peer.vcf",
         true},
        {"received", true, {}, "Contact card received", "3.00 KB", "peer.vcf", false},
        {"declined",
         true,
         {{"status", "Aborted"}, {"abortReason", "Timeout"}},
         "Declined",
         "3.00 KB",
         "peer.vcf",
         true},
        {"waiting", false, {{"status", "Request"}}, "Waiting for recipient to accept", "3.00 KB", "local.vcf", true},
        {"sending",
         false,
         {{"status", "Progressing"}, {"currentSize", 1536}},
         "Sending contact card...",
         "1.50 KB/3.00 KB",
         "local.vcf",
         true},
        {"sent", false, {}, "Contact card sent", "3.00 KB", "local.vcf", false},
        {"sent, aborted",
         false,
         {{"status", "Aborted"}, {"abortReason", "TooLarge"}},
         "File is too large.",
         "3.00 KB",
         "local.vcf",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject fields = c.fields;
        fields["contentType"] = "text/x-vcard";
        fields["incoming"] = c.incoming;
        fields["path"] = filePath("local.vcf");
        fields["suggestedFilename"] = "peer.vcf";
        publish(fields);
        ContactCardControl content(m_services);
        content.setData(transferRow(c.incoming));
        EXPECT_EQ(property(&content, "titleLabel").toString(), c.title);
        EXPECT_EQ(property(&content, "percentCompleteLabel").toString(), c.percent);
        EXPECT_EQ(property(&content, "fileNameLabel").toString(), c.fileName);
        // What the bubble's labels show of them.
        EXPECT_EQ(labelText(&content, "titleLabel"), c.title);
        EXPECT_EQ(labelText(&content, "percentCompleteLabel"), c.percent);
        EXPECT_EQ(labelText(&content, "fileNameLabel"), c.fileName);
        EXPECT_EQ(child<wm::rillwork::VisualNode>(&content, "progressIndicator")->isVisible(), c.progress);
        EXPECT_EQ(actionTitles(child<wm::rillwork::ImageView>(&content, "icon")).isEmpty(),
                  !(c.incoming && QString(c.name) == "received"));
    }
}

// Each file bubble shows its sender's picture where a text bubble does: on a bubble that opens a
// run, while the options show pictures; a later bubble of the run shows none.
TEST_F(TransferContentsTest, EachFileBubbleShowsTheSendersPictureAsATextBubbleDoes) {
    const auto picture = QSharedPointer<wm::rillwork::Image>::create(QByteArray(png(8, 8)));
    const struct {
        const char* name;
        const char* contentType;
        std::function<wm::rillwork::Control*(const BubbleElement&)> make;
    } bubbles[] = {
        {"voice note", "audio/amr", [this](const BubbleElement& r) { return show<VoiceNoteContent>(r); }},
        {"appointment", "text/x-vcalendar", [this](const BubbleElement& r) { return show<AppointmentControl>(r); }},
        {"contact card", "text/x-vcard", [this](const BubbleElement& r) { return show<ContactCardControl>(r); }},
        {"received file", "application/zip",
         [this](const BubbleElement& r) { return show<InboundFileTransferMessage>(r); }},
        {"sent file", "application/zip",
         [this](const BubbleElement& r) { return show<OutboundFileTransferMessage>(r); }},
    };
    for (const auto& b : bubbles) {
        SCOPED_TRACE(b.name);
        const bool incoming = QString(b.name) != "sent file";
        publish({{"contentType", b.contentType}, {"incoming", incoming}, {"path", filePath("a.zip")}});
        for (const bool opensRun : {true, false}) {
            BubbleElement r = transferRow(incoming);
            r.flags = BubbleElement::st_headerFlag | BubbleElement::st_avatarFlag;
            r.section = opensRun ? MessageSection::Top : MessageSection::Middle;
            r.senderAvatar = picture;
            wm::rillwork::Control* bubble = b.make(r);
            auto* avatars = child<wm::rillwork::Container>(bubble, "avatarContainer");
            ASSERT_NE(avatars, nullptr);
            auto* avatar = avatars->findChild<wm::rillwork::ImageView*>();
            EXPECT_EQ(avatar != nullptr, opensRun);
            if (avatar) {
                EXPECT_FALSE(avatar->image().isNull());
            }
            delete bubble;
        }
    }
}

TEST_F(TransferContentsTest, CardPhotosAreDecodedOnlyWithinTheLimits) {
    struct Case {
        const char* name;
        QByteArray vCard;
        bool photo;
    } const cases[] = {
        {"photo", card(photoLine(png(8, 8))), true},
        {"short marker", card("PHOTO;ENCODING=B;TYPE=PNG:" + png(4, 4).toBase64() + "\r\n"), true},
        {"no photo", card(""), false},
        {"not base64 image", card("PHOTO;ENCODING=BASE64:!!!notanimage\r\n"), false},
        {"too wide", card(photoLine(png(4097, 1))), false},
        {"too much text",
         card("PHOTO;ENCODING=BASE64:" + QByteArray(ContactCardControl::st_maxPhotoBase64 + 4, 'A') + "\r\n"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(!ContactCardControl::cardPhoto(c.vCard).isNull(), c.photo) << c.name;

    writeFile(filePath("plain.vcf"), card(""));
    publish({{"contentType", "text/x-vcard"}, {"path", filePath("plain.vcf")}});
    ContactCardControl content(m_services);
    content.setData(transferRow(true));
    auto* icon = child<wm::rillwork::ImageView>(&content, "icon");
    EXPECT_EQ(icon->imageSource().toString(), "asset:///images/file/vcf_160x160.png");
    EXPECT_TRUE(icon->image().isNull());
}

TEST_F(TransferContentsTest, AReceivedCardOffersInviteUntilThePinHasAUser) {
    ContactCardControl content(m_services);
    writeFile(filePath("cy.vcf"), card(photoLine(png(8, 8))));
    publish({{"contentType", "text/x-vcard"},
             {"status", "Progressing"},
             {"path", filePath("cy.vcf")},
             {"suggestedFilename", "cy.vcf"}});
    content.setData(transferRow(true));
    auto* icon = child<wm::rillwork::ImageView>(&content, "icon");
    EXPECT_FALSE(icon->image().isNull()) << "the card's photo";
    EXPECT_EQ(property(&content, "titleLabel").toString(), "Receiving contact card...");
    EXPECT_EQ(actionTitles(icon), QStringList());
    tap(&content, "icon");
    EXPECT_TRUE(InvokeManager::invocations().isEmpty()) << "nothing opens before the card is here";

    publish({{"contentType", "text/x-vcard"}, {"path", filePath("cy.vcf")}, {"suggestedFilename", "cy.vcf"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return content.fileTransfer().status() == "Done"; }, 5000));
    EXPECT_EQ(property(&content, "titleLabel").toString(), "Contact card received");
    EXPECT_EQ(property(&content, "fileNameLabel").toString(), "cy.vcf");
    EXPECT_EQ(actionTitles(icon), QStringList({"Invite To PAV", "Save To Contacts", "Open"}));
    EXPECT_EQ(content.pin(), "2A3B1");

    icon->actionSetAt(0)->at(0)->trigger();
    ASSERT_EQ(InvokeManager::invocations().size(), 1);
    EXPECT_EQ(InvokeManager::invocations()[0].action(), "wm.action.INVITEPAV");
    EXPECT_EQ(InvokeManager::invocations()[0].uri(), QUrl("pin:2A3B1"));
    EXPECT_EQ(InvokeManager::invocations()[0].target(), "");

    // The core names the PIN's user: the next update drops the invitation.
    QString cookie;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (std::string frame = m_daemon.read(m_core); !frame.empty(); frame = m_daemon.read(m_core)) {
                const QString line = QString::fromStdString(frame);
                if (line.contains("pinToUser")) cookie = line.section("\"cookie\":\"", 1).section('"', 0, 0);
            }
            return !cookie.isEmpty();
        },
        5000));
    deliver(QStringLiteral(R"({"listElements":{"type":"pinToUser","cookie":"%1"}})").arg(cookie));
    deliver(
        R"({"listChunk":{"type":"pinToUser","elements":[{"pin":"2a3b1","userUri":"pavpim://user/id/7"}],"last":true}})");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_services->pavServices()->contactManager()->pinLookupState("2A3B1") == 0; }, 5000));
    content.setData(transferRow(true));
    EXPECT_EQ(actionTitles(icon), QStringList({"Save To Contacts", "Open"}));
    EXPECT_EQ(content.pin(), "");
}

TEST_F(TransferContentsTest, SavingAndOpeningACard) {
    wm::pim::contacts::ContactService::seed({});
    writeFile(filePath("cy.vcf"), card(""));
    publish({{"contentType", "text/x-vcard"}, {"path", filePath("cy.vcf")}});
    ContactCardControl content(m_services);
    content.setData(transferRow(true));
    wm::rillwork::ActionSet* set = child<wm::rillwork::ImageView>(&content, "icon")->actionSetAt(0);
    ASSERT_NE(set, nullptr);
    wm::rillwork::AbstractActionItem* save = set->findChild<wm::rillwork::AbstractActionItem*>("saveToContactsAction");
    ASSERT_NE(save, nullptr);
    save->trigger();
    wm::pim::contacts::ContactService service;
    const QList<wm::pim::contacts::Contact> stored = service.contacts(wm::pim::contacts::ContactListFilters());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].displayName(), "Cy Cole");
    ASSERT_NE(content.toast(), nullptr);
    EXPECT_EQ(content.toast()->body(), "Contact saved.");
    EXPECT_TRUE(content.toast()->isShown());

    // Every open gets a fresh copy of its own; a file already at the old name is never reused.
    set->findChild<wm::rillwork::AbstractActionItem*>("viewContactAction")->trigger();
    tap(&content, "icon");
    const QList<wm::system::InvokeRequest> invoked = InvokeManager::invocations();
    ASSERT_EQ(invoked.size(), 2);
    for (const wm::system::InvokeRequest& r : invoked) {
        EXPECT_EQ(r.target(), "sys.pim.contacts.card.viewer");
        EXPECT_EQ(r.action(), "wm.action.VIEW");
        EXPECT_NE(r.uri(), QUrl::fromLocalFile(filePath("cy.vcf")));
    }
    EXPECT_NE(invoked[0].uri(), invoked[1].uri());
    EXPECT_EQ(readFile(invoked[1].uri().toLocalFile()), card(""));

    // A sent card opens the file itself.
    InvokeManager::reset();
    publish({{"contentType", "text/x-vcard"}, {"incoming", false}, {"path", filePath("cy.vcf")}});
    ContactCardControl sent(m_services);
    sent.setData(transferRow(false));
    EXPECT_EQ(property(&sent, "titleLabel").toString(), "Contact card sent");
    tap(&sent, "icon");
    ASSERT_EQ(InvokeManager::invocations().size(), 1);
    EXPECT_EQ(InvokeManager::invocations()[0].uri(), QUrl::fromLocalFile(filePath("cy.vcf")));
}

}  // namespace
}  // namespace pavui
