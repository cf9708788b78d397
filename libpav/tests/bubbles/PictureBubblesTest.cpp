// The picture transfer bubbles over the whole services bundle, their records fed as the core's
// "picture" list by a scripted PPS daemon: the states of the three bubbles, the requests of their
// buttons and actions, the temporary picture, saving and the viewer.
#include "TransferBubbleSupport.h"
#include "iface/tests/support.h"
#include "pav/FileSystemManager.h"
#include "pav/MessageType.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/app/InvocationRouter.h"
#include "pavui/bubbles/InboundPictureTransferMessage.h"
#include "pavui/bubbles/MessageListItemManager.h"
#include "pavui/bubbles/OutboundHighQualityPictureTransferMessage.h"
#include "pavui/bubbles/OutboundPictureTransferMessage.h"
#include "pavui/ownTargets.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <sys/stat.h>

namespace pavui {
namespace {

using pav::MessageType;
using wm::rillwork::Label;
using wm::system::InvokeManager;

BubbleElement row(MessageType::Type type, bool incoming, const QString& id = "p1", int color = 2) {
    pav::Message m =
        pav::Message::create("12", incoming, pav::MessageStatus::Sent, "pavpim://user/id/b", type, 1781092800);
    m.editFields().conv = "c1";
    m.editFields().payload = id;
    BubbleElement r;
    r.message = m;
    r.section = MessageSection::Full;
    r.flags = 1;
    r.colorIndex = color;
    r.senderName = "Bea";
    return r;
}

using test::child;

QString text(QObject* bubble, const char* name) { return child<Label>(bubble, name)->text(); }
bool shown(QObject* bubble, const char* name) { return child<wm::rillwork::VisualNode>(bubble, name)->isVisible(); }
QString thumbnail(QObject* bubble) {
    return child<wm::rillwork::ImageView>(bubble, "pictureThumbnail")->image().source().toString();
}
void tap(QObject* bubble) {
    child<wm::rillwork::ImageView>(bubble, "pictureThumbnail")->findChild<wm::rillwork::TapHandler*>()->tap();
}
void click(QObject* bubble, const char* name) { child<wm::rillwork::Button>(bubble, name)->click(); }

class PictureBubblesTest : public test::ScriptedCoreBubbleTest {
protected:
    void SetUp() override {
        ScriptedCoreBubbleTest::SetUp();
        writeFile(small(), "small picture");
        writeFile(large(), "the large picture");
    }
    QString small() const { return filePath("small.jpg"); }
    QString large() const { return filePath("large.jpg"); }

    // The record as the core lists it: an idle, successful small picture unless fields say otherwise.
    QJsonObject picture(const QJsonObject& fields) const {
        QJsonObject p{{"id", "p1"},
                      {"status", "Idle"},
                      {"mostRecentError", ""},
                      {"suggestedFilename", "a/b.jpg"},
                      {"description", ""},
                      {"success", true},
                      {"totalSize", 2048},
                      {"currentSize", 1024},
                      {"successfulSize", 3072},
                      {"largestPicturePath", small()},
                      {"smallestPicturePath", small()},
                      {"higherQualityAvailable", true},
                      {"higherQualityRequestReceived", false},
                      {"contentType", "image/jpeg"}};
        for (auto it = fields.begin(); it != fields.end(); ++it) p[it.key()] = it.value();
        return p;
    }
    // Shows the record in the bubble: the first time the list itself, then a change of it.
    template <class Bubble>
    void show(Bubble& bubble, const QJsonObject& fields) {
        const QJsonObject p = picture(fields);
        deliverElement("picture", p, m_listed);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const pav::PictureTransfer shown = bubble.picture();
                return shown.id() == "p1" && shown.status() == p["status"].toString() &&
                       shown.success() == p["success"].toBool() &&
                       shown.mostRecentError() == p["mostRecentError"].toString() &&
                       shown.smallestPicturePath() == p["smallestPicturePath"].toString() &&
                       shown.largestPicturePath() == p["largestPicturePath"].toString() &&
                       shown.higherQualityRequestReceived() == p["higherQualityRequestReceived"].toBool() &&
                       shown.higherQualityAvailable() == p["higherQualityAvailable"].toBool();
            },
            5000));
    }

    bool m_listed = false;
};

TEST_F(PictureBubblesTest, TheItemManagerMakesTheBubbleOfTypeAndDirection) {
    MessageListItemManager manager{m_services};
    struct Case {
        const char* type;
        const char* className;
    } const cases[] = {
        {"PictureTransferIncoming", "pavui::InboundPictureTransferMessage"},
        {"PictureTransferOutgoing", "pavui::OutboundPictureTransferMessage"},
        {"HighQualityPictureReqIncoming", "pavui::OutboundHighQualityPictureTransferMessage"},
        {"HighQualityPictureReqOutgoing", "pavui::OutboundHighQualityPictureTransferMessage"},
    };
    wm::rillwork::ListView list;
    for (const Case& c : cases) {
        std::unique_ptr<wm::rillwork::VisualNode> item(manager.createItem(&list, c.type));
        ASSERT_NE(item, nullptr) << c.type;
        EXPECT_STREQ(item->metaObject()->className(), c.className) << c.type;
        EXPECT_NE(child<wm::rillwork::ImageView>(item.get(), "pictureThumbnail"), nullptr) << c.type;
    }
}

TEST_F(PictureBubblesTest, InboundStatesByStatusSuccessAndError) {
    struct Case {
        const char* name;
        QJsonObject fields;
        bool ratioShown, progressShown, pairShown, cancelShown;
        QString ratio, status;
        bool placeholderShown, menu;
    };
    const QString smallSize = "13 bytes";  // "small picture"
    const QString largeSize = "17 bytes";  // "the large picture"
    const Case cases[] = {
        {"offered",
         {{"status", "RequestSend"}, {"success", false}},
         false,
         false,
         true,
         false,
         "",
         "Picture transfer is pending",
         true,
         false},
        {"receiving",
         {{"status", "Progressing"}, {"success", false}},
         true,
         true,
         false,
         false,
         "1,024 bytes/2.00 KB",
         "Receiving picture",
         true,
         false},
        {"received small", {{"status", "Idle"}}, true, false, false, false, smallSize, "", false, true},
        {"higher quality denied",
         {{"mostRecentError", "RemoteCancel"}},
         true,
         false,
         false,
         false,
         smallSize,
         "Request of higher quality picture has been denied",
         false,
         true},
        {"small, other error",
         {{"mostRecentError", "Timeout"}},
         true,
         false,
         false,
         false,
         smallSize,
         "Picture transfer encountered an error",
         false,
         true},
        {"higher quality asked",
         {{"status", "RequestHigherQuality"}},
         true,
         false,
         false,
         true,
         smallSize,
         "Higher quality picture has been requested",
         false,
         false},
        {"receiving higher quality",
         {{"status", "Progressing"}},
         true,
         true,
         false,
         true,
         "1,024 bytes/2.00 KB",
         "Receiving higher quality picture",
         false,
         false},
        {"higher quality here",
         {{"largestPicturePath", large()}},
         true,
         false,
         false,
         false,
         largeSize,
         "Higher quality picture has been received",
         false,
         true},
        {"offer declined",
         {{"success", false}, {"mostRecentError", "Declined"}},
         true,
         false,
         false,
         false,
         smallSize,
         "Request has been denied",
         true,
         false},
        {"failed",
         {{"success", false}, {"mostRecentError", "Timeout"}},
         true,
         false,
         false,
         false,
         smallSize,
         "Picture transfer encountered an error",
         true,
         false},
    };
    InboundPictureTransferMessage bubble(m_services);
    bubble.setData(row(MessageType::PictureTransfer, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(bubble, c.fields);
        EXPECT_EQ(shown(&bubble, "pictureTransferRatio"), c.ratioShown);
        EXPECT_TRUE(shown(&bubble, "pictureTransferStatusMessage"));
        EXPECT_EQ(shown(&bubble, "pictureTransferProgressIndicator"), c.progressShown);
        EXPECT_EQ(shown(&bubble, "acceptDeclineContainer"), c.pairShown);
        EXPECT_EQ(shown(&bubble, "cancelButton"), c.cancelShown);
        if (c.ratioShown) {
            EXPECT_EQ(text(&bubble, "pictureTransferRatio"), c.ratio);
        }
        EXPECT_EQ(text(&bubble, "pictureTransferStatusMessage"), c.status);
        EXPECT_EQ(thumbnail(&bubble).endsWith("images/file/pic_160x160.png"), c.placeholderShown)
            << thumbnail(&bubble).toStdString();
        if (!c.placeholderShown) {
            EXPECT_EQ(thumbnail(&bubble), QUrl::fromLocalFile(small()).toString());
        }
        auto* thumb = child<wm::rillwork::ImageView>(&bubble, "pictureThumbnail");
        EXPECT_EQ(thumb->actionSetCount(), c.menu ? 1 : 0);
        EXPECT_EQ(text(&bubble, "pictureName"), "a/b.jpg");
        EXPECT_EQ(text(&bubble, "contact"), "Bea");
    }
}

TEST_F(PictureBubblesTest, OutboundAndHighQualityStates) {
    struct Case {
        const char* name;
        QJsonObject fields;
        QString outboundStatus, outboundRatio;
        QString requestStatus, requestRatio;
        bool pairShown, cancelShown;
    };
    const QString sent = "3.00 KB";
    // Until a request for the higher-quality picture arrives the request bubble shows no state.
    const Case cases[] = {
        {"sent", {}, "Picture sent", sent, "", "", false, false},
        {"offer denied", {{"mostRecentError", "Declined"}}, "Request has been denied", sent, "", "", false, false},
        {"failed",
         {{"success", false}, {"mostRecentError", "Timeout"}},
         "Picture transfer encountered an error",
         "",
         "",
         "",
         false,
         false},
        {"higher quality asked",
         {{"status", "RequestHigherQuality"}, {"higherQualityRequestReceived", true}},
         "Picture sent",
         sent,
         "Higher quality picture has been requested",
         "",
         true,
         false},
        {"sending higher quality",
         {{"status", "Progressing"}, {"higherQualityRequestReceived", true}},
         "Picture sent",
         sent,
         "Sending higher quality picture",
         "1,024 bytes/2.00 KB",
         false,
         true},
        {"higher quality sent",
         {{"higherQualityRequestReceived", true}},
         "Picture sent",
         sent,
         "Higher quality picture has been sent",
         sent,
         false,
         false},
        {"higher quality denied",
         {{"higherQualityRequestReceived", true}, {"mostRecentError", "LocalCancel"}},
         "Picture sent",
         sent,
         "Request of higher quality picture has been denied",
         sent,
         false,
         false},
        {"higher quality timed out",
         {{"higherQualityRequestReceived", true}, {"mostRecentError", "Timeout"}},
         "Picture sent",
         sent,
         "Picture transfer has timed out",
         "",
         false,
         false},
        {"higher quality failed",
         {{"higherQualityRequestReceived", true}, {"mostRecentError", "Refused"}},
         "Picture sent",
         sent,
         "Picture transfer encountered an error",
         "",
         false,
         false},
    };
    OutboundPictureTransferMessage outbound(m_services);
    outbound.setData(row(MessageType::PictureTransfer, false));
    OutboundHighQualityPictureTransferMessage request(m_services);
    request.setData(row(MessageType::HighQualityPictureReq, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(outbound, c.fields);
        ASSERT_TRUE(QTest::qWaitFor([&] { return request.picture() == outbound.picture(); }, 5000));
        EXPECT_EQ(text(&outbound, "pictureTransferStatusMessage"), c.outboundStatus);
        EXPECT_EQ(text(&outbound, "pictureTransferRatio"), c.outboundRatio);
        EXPECT_EQ(text(&request, "pictureTransferStatusMessage"), c.requestStatus);
        EXPECT_EQ(text(&request, "pictureTransferRatio"), c.requestRatio);
        EXPECT_EQ(shown(&request, "acceptDeclineContainer"), c.pairShown);
        EXPECT_EQ(shown(&request, "cancelButton"), c.cancelShown);
        EXPECT_EQ(thumbnail(&outbound), QUrl::fromLocalFile(small()).toString());
        EXPECT_EQ(text(&request, "pictureName"), "a/b.jpg");
    }
}

TEST_F(PictureBubblesTest, ButtonsAndActionsSendTheirRequestsForTheMessagesPicture) {
    InboundPictureTransferMessage inbound(m_services);
    inbound.setData(row(MessageType::PictureTransfer, true));
    show(inbound, {{"status", "RequestSend"}, {"success", false}});
    click(&inbound, "acceptButton");
    click(&inbound, "declineButton");
    EXPECT_EQ(sentToCore(), QStringList({R"({"pictureAcceptSend":{"id":"p1"}})", R"({"pictureCancel":{"id":"p1"}})"}));
    click(&inbound, "cancelButton");
    EXPECT_EQ(sentToCore(), QStringList()) << "cancel is not connected while offered";

    show(inbound, {{"status", "Progressing"}});
    click(&inbound, "acceptButton");
    click(&inbound, "cancelButton");
    EXPECT_EQ(sentToCore(), QStringList({R"({"pictureCancel":{"id":"p1"}})"}));

    show(inbound, {});
    auto* thumb = child<wm::rillwork::ImageView>(&inbound, "pictureThumbnail");
    ASSERT_EQ(thumb->actionSetCount(), 1);
    wm::rillwork::ActionSet* set = thumb->actionSetAt(0);
    QStringList titles;
    for (int i = 0; i < set->count(); ++i) titles << set->at(i)->title();
    EXPECT_EQ(titles, QStringList({"Save Picture", "Set As PAV Display Picture", "Request High Quality", "Share"}));
    EXPECT_EQ(set->title(), "a/b.jpg");
    set->at(2)->trigger();
    EXPECT_EQ(sentToCore(), QStringList({R"({"pictureRequestHigherQuality":{"id":"p1"}})"}));
    show(inbound, {{"higherQualityAvailable", false}});
    titles.clear();
    for (int i = 0; i < set->count(); ++i) titles << set->at(i)->title();
    EXPECT_EQ(titles, QStringList({"Save Picture", "Set As PAV Display Picture", "Share"}));

    OutboundHighQualityPictureTransferMessage request(m_services);
    request.setData(row(MessageType::HighQualityPictureReq, true));
    show(request, {{"status", "RequestHigherQuality"}, {"higherQualityRequestReceived", true}});
    EXPECT_EQ(child<wm::rillwork::Button>(&request, "acceptButton")->text(), "Allow");
    click(&request, "acceptButton");
    click(&request, "declineButton");
    EXPECT_EQ(sentToCore(),
              QStringList({R"({"pictureAcceptHigherQuality":{"id":"p1"}})", R"({"pictureCancel":{"id":"p1"}})"}));
    show(request, {{"status", "Progressing"}, {"higherQualityRequestReceived", true}});
    click(&request, "acceptButton");
    click(&request, "cancelButton");
    EXPECT_EQ(sentToCore(), QStringList({R"({"pictureCancel":{"id":"p1"}})"}));
}

TEST_F(PictureBubblesTest, AnEqualRowDoesNotRedraw) {
    InboundPictureTransferMessage bubble(m_services);
    const BubbleElement first = row(MessageType::PictureTransfer, true);
    bubble.setData(first);
    show(bubble, {});
    child<Label>(&bubble, "contact")->setText("drawn by hand");
    bubble.setData(first);
    EXPECT_EQ(text(&bubble, "contact"), "drawn by hand");
    bubble.setData(row(MessageType::PictureTransfer, true, "p1", 3));
    EXPECT_EQ(text(&bubble, "contact"), "Bea") << "another colour is another row";
}

// A picture's bubble shows its sender's picture where a text bubble does: on the bubble that opens
// a run, while the options show pictures.
TEST_F(PictureBubblesTest, ThePicturesBubbleShowsTheSendersPictureAsATextBubbleDoes) {
    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    dot.save(&buffer, "PNG");
    const auto avatar = QSharedPointer<wm::rillwork::Image>::create(png);
    for (const bool incoming : {true, false})
        for (const bool opensRun : {true, false}) {
            SCOPED_TRACE(std::string(incoming ? "received" : "sent") + (opensRun ? ", first" : ", later"));
            std::unique_ptr<PictureTransferBubble> bubble;
            if (incoming)
                bubble = std::make_unique<InboundPictureTransferMessage>(m_services);
            else
                bubble = std::make_unique<OutboundPictureTransferMessage>(m_services);
            BubbleElement r = row(MessageType::PictureTransfer, incoming);
            r.flags = BubbleElement::st_headerFlag | BubbleElement::st_avatarFlag;
            r.section = opensRun ? MessageSection::Top : MessageSection::Middle;
            r.senderAvatar = avatar;
            bubble->setData(r);
            auto* avatars = child<wm::rillwork::Container>(bubble.get(), "avatarContainer");
            ASSERT_NE(avatars, nullptr);
            auto* shown = avatars->findChild<wm::rillwork::ImageView*>();
            EXPECT_EQ(shown != nullptr, opensRun);
            if (shown) {
                EXPECT_FALSE(shown->image().isNull());
            }
        }
}

TEST_F(PictureBubblesTest, SaveProposesTheNamesLastPartInTheSharedPhotosAndCopiesTheLargestPicture) {
    using wm::rillwork::pickers::FilePicker;
    const QString saved = QDir(m_files.path()).filePath("saved.jpg");
    auto bubble = std::make_unique<InboundPictureTransferMessage>(m_services);
    bubble->setData(row(MessageType::PictureTransfer, true));
    show(*bubble, {{"largestPicturePath", large()}});
    // Reused: another row, then the picture again, each with a redraw.
    bubble->setData(row(MessageType::PictureTransfer, true, "p2"));
    bubble->setData(row(MessageType::PictureTransfer, true));
    show(*bubble, {{"largestPicturePath", large()}, {"description", "d"}});

    const int opened = FilePicker::openCount();
    FilePicker::setNextResult({saved});
    auto* set = child<wm::rillwork::ImageView>(bubble.get(), "pictureThumbnail")->actionSetAt(0);
    ASSERT_NE(set, nullptr);
    set->at(0)->trigger();
    EXPECT_EQ(FilePicker::openCount(), opened + 1) << "exactly one picker";
    QPointer<FilePicker> picker = FilePicker::lastOpened();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->mode(), 1);
    EXPECT_EQ(picker->type(), 1);
    EXPECT_EQ(picker->defaultSaveFileNames(), QStringList({m_shared.path() + "/photos/b.jpg"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(saved); }, 5000));
    QFile copy(saved);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "the large picture");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(picker.isNull()) << "the picker goes once answered";

    // The temporary link the save made keeps the name's last part, in a folder of the transfer's id.
    const QString temp = bubble->getTempPictureFileName(bubble->picture());
    EXPECT_EQ(temp, pav::FileSystemManager::transferDirectory() + "/view-p1/b.jpg");
    EXPECT_EQ(QFileInfo(temp).size(), QFileInfo(large()).size());
    bubble.reset();
    EXPECT_FALSE(QFileInfo::exists(temp)) << "the bubble removes its temporary picture";
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(temp).path())) << "and its folder";
    EXPECT_TRUE(QFileInfo::exists(large()));
}

TEST_F(PictureBubblesTest, ThePeersNameNamesOnlyAFileOfTheBubbleInTheTransferFolder) {
    InboundPictureTransferMessage bubble(m_services);
    const QString folder = pav::FileSystemManager::transferDirectory();
    struct Case {
        const char* suggested;
        QString name;
    } const cases[] = {
        {"b.jpg", "view-p1/b.jpg"},  {"../../b.jpg", "view-p1/b.jpg"}, {"", "view-p1/picture"},
        {"a/..", "view-p1/picture"}, {"x/.", "view-p1/picture"},
    };
    for (const Case& c : cases) {
        pav::PictureTransfer p;
        p.setId("p1");
        p.setSuggestedFilename(c.suggested);
        EXPECT_EQ(bubble.getTempPictureFileName(p), folder + "/" + c.name) << c.suggested;
    }
    // A file the peer's name points at, next to the transfer folder, is left alone.
    const QString other = QDir::cleanPath(folder + "/../other.jpg");
    writeFile(other, "someone else's");
    bubble.setData(row(MessageType::PictureTransfer, true));
    show(bubble, {{"suggestedFilename", "../other.jpg"}});
    tap(&bubble);
    EXPECT_TRUE(QFileInfo::exists(other));
    const QString temp = folder + "/view-p1/other.jpg";
    EXPECT_TRUE(QFileInfo::exists(temp));
    const QList<wm::system::InvokeRequest> invoked = InvokeManager::invocations();
    ASSERT_EQ(invoked.size(), 1);
    EXPECT_EQ(invoked[0].target(), "sys.pictures.card.previewer");
    EXPECT_EQ(invoked[0].action(), "wm.action.VIEW");
    EXPECT_EQ(invoked[0].uri(), QUrl::fromLocalFile(temp));
    EXPECT_EQ(invoked[0].fileTransferMode(), 4);
}

// Set As PAV Display Picture hands the picture to pav's own picture card, the target its router
// serves.
TEST_F(PictureBubblesTest, SetAsDisplayPictureOpensPavsOwnComposerCard) {
    EXPECT_STREQ(InvocationRouter::st_composerTarget, ownTargets::composer);
    InboundPictureTransferMessage inbound(m_services);
    inbound.setData(row(MessageType::PictureTransfer, true));
    show(inbound, {{"largestPicturePath", large()}});
    auto* thumb = child<wm::rillwork::ImageView>(&inbound, "pictureThumbnail");
    ASSERT_EQ(thumb->actionSetCount(), 1);
    wm::rillwork::ActionSet* set = thumb->actionSetAt(0);
    ASSERT_EQ(set->at(1)->title(), "Set As PAV Display Picture");
    set->at(1)->trigger();
    const QList<wm::system::InvokeRequest> invoked = InvokeManager::invocations();
    ASSERT_EQ(invoked.size(), 1);
    EXPECT_EQ(invoked[0].target(), "com.orv.pav.composer");
    EXPECT_EQ(invoked[0].action(), "wm.action.SET");
    EXPECT_EQ(invoked[0].fileTransferMode(), 4);
    EXPECT_TRUE(QFileInfo::exists(invoked[0].uri().toLocalFile())) << invoked[0].uri().toString().toStdString();
}

TEST_F(PictureBubblesTest, TapsOpenTheViewerOnlyOnAPictureThatIsHere) {
    InboundPictureTransferMessage inbound(m_services);
    inbound.setData(row(MessageType::PictureTransfer, true));
    show(inbound, {{"status", "Progressing"}, {"success", false}});
    tap(&inbound);
    inbound.createTempPicture();
    EXPECT_TRUE(InvokeManager::invocations().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(inbound.getTempPictureFileName(inbound.picture())));

    OutboundPictureTransferMessage outbound(m_services);
    outbound.setData(row(MessageType::PictureTransfer, false));
    OutboundHighQualityPictureTransferMessage request(m_services);
    request.setData(row(MessageType::HighQualityPictureReq, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return request.picture().id() == "p1"; }, 5000));
    tap(&outbound);
    tap(&request);
    show(inbound, {{"largestPicturePath", large()}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return request.picture().success(); }, 5000));
    tap(&request);
    tap(&outbound);
    QStringList seen;
    for (const wm::system::InvokeRequest& r : InvokeManager::invocations())
        seen << r.target() + " " + r.action() + " " + r.uri().toString() + " " + QString::number(r.fileTransferMode());
    const QString viewer = "sys.pictures.card.previewer wm.action.VIEW ";
    EXPECT_EQ(seen,
              QStringList({viewer + QUrl::fromLocalFile(small()).toString() + " 0", viewer + "file://" + large() + " 0",
                           viewer + QUrl::fromLocalFile(large()).toString() + " 0"}));
}

// The received pictures may sit on another file system than the transfer folder (no hard link):
// the viewer gets a copy; with no picture at all it is not invoked.
TEST_F(PictureBubblesTest, TheViewerGetsACopyWhenNoLinkCanBeMade) {
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/pictures-XXXXXX"));
    struct stat there {
    }, here{};
    if (!elsewhere.isValid() || ::stat(QFile::encodeName(elsewhere.path()).constData(), &there) != 0 ||
        ::stat(QFile::encodeName(pav::FileSystemManager::transferDirectory()).constData(), &here) != 0 ||
        there.st_dev == here.st_dev)
        GTEST_SKIP() << "no second file system";
    const QString picture = QDir(elsewhere.path()).filePath("large.jpg");
    writeFile(picture, "the large picture");
    InboundPictureTransferMessage bubble(m_services);
    bubble.setData(row(MessageType::PictureTransfer, true));
    show(bubble, {{"largestPicturePath", picture}});
    tap(&bubble);
    const QString temp = bubble.getTempPictureFileName(bubble.picture());
    ASSERT_EQ(InvokeManager::invocations().size(), 1);
    EXPECT_EQ(InvokeManager::invocations()[0].uri(), QUrl::fromLocalFile(temp));
    QFile copy(temp);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "the large picture");

    show(bubble, {{"largestPicturePath", picture + ".gone"}, {"smallestPicturePath", picture + ".gone"}});
    tap(&bubble);
    EXPECT_EQ(InvokeManager::invocations().size(), 1) << "no viewer on a file that is not there";
    EXPECT_FALSE(QFileInfo::exists(temp));
}

}  // namespace
}  // namespace pavui
