// Picture bubbles on two phones, A and B, contacts of each other, each with the whole UI services
// bundle: A sends B a large photo; B's bubble shows the placeholder until the first picture is
// here, then its thumbnail; B saves it through one save picker, asks for the higher-quality
// picture, A's request bubble allows it and B ends with the large picture; taps open the viewer.
#include "BubblePhonesTest.h"
#include "CoreLog.h"
#include "pav/ConversationManager.h"
#include "pav/FileSystemManager.h"
#include "pavui/bubbles/BubbleList.h"
#include "pavui/bubbles/InboundPictureTransferMessage.h"
#include "pavui/bubbles/OutboundHighQualityPictureTransferMessage.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/system/InvokeManager.h"
#include "testing/Pictures.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::test::ChatPhoneUi;
using wm::rillwork::pickers::FilePicker;
using wm::system::InvokeManager;

const QString& peer = pav::test::BubblePhonesTest::st_peer;

wm::rillwork::ImageView* thumbnailOf(QObject* bubble) {
    return bubble->findChild<wm::rillwork::ImageView*>(QStringLiteral("pictureThumbnail"));
}

QString thumbnailSource(QObject* bubble) { return thumbnailOf(bubble)->image().source().toString(); }

class PictureBubblesProcessTest : public pav::test::BubblePhonesTest {
protected:
    PictureBubblesProcessTest() {
        // The large picture (about 5 MB) crosses in 15 KB chunks, which on a loaded machine takes over a
        // minute of the story's whole time.
        m_timeoutMs = 300000;
        m_source = pav::testing::encodePicture(pav::testing::makePicture(3000, 2000, true), "jpeg", 90);
        m_photo = write("big photo.jpg", QByteArray::fromStdString(m_source));
        pav::FileSystemManager::setSharedRoot(m_shared.path());
        InvokeManager::reset();
    }
    ~PictureBubblesProcessTest() override {
        stopUis();
        pav::FileSystemManager::setSharedRoot(QString());
    }

    QTemporaryDir m_shared;
    QTemporaryDir m_saved;
    QString m_photo;
    std::string m_source;
};

TEST_F(PictureBubblesProcessTest, APhotoSavedAndItsHigherQualityPictureAllowed) {
    QString chat;   // on A
    QString chatB;  // on B
    BubbleList* listA = nullptr;
    BubbleList* listB = nullptr;
    QStringList seenB;   // B's bubble as it changed: success, then the thumbnail's source
    QStringList seenHq;  // A's request bubble as it changed: request received, status text, pair shown
    QString pictureId;   // on B
    QByteArray viewed;   // what the viewer was handed
    const QString saved = QDir(m_saved.path()).filePath("saved.jpg");
    int pickers = 0;
    const auto noteB = [&] {
        auto* bubble = bubbleAt<InboundPictureTransferMessage>(listB, 0);
        if (!bubble || bubble->picture().id().isEmpty()) return;
        const QString state = QString(bubble->picture().success() ? "here " : "coming ") + thumbnailSource(bubble);
        if (seenB.isEmpty() || seenB.last() != state) seenB << state;
    };
    const auto noteHq = [&] {
        auto* bubble = bubbleAt<OutboundHighQualityPictureTransferMessage>(listA, 1);
        if (!bubble || bubble->picture().id().isEmpty()) return;
        const auto* status = bubble->findChild<wm::rillwork::Label*>(QStringLiteral("pictureTransferStatusMessage"));
        const auto* pair = bubble->findChild<wm::rillwork::Container*>(QStringLiteral("acceptDeclineContainer"));
        const QString state = QString(bubble->picture().higherQualityRequestReceived() ? "asked|" : "not asked|") +
                              (status && status->isVisible() ? status->text() : QString()) +
                              (pair && pair->isVisible() ? "|allow" : "");
        if (seenHq.isEmpty() || seenHq.last() != state) seenHq << state;
    };
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A sends the photo",
            [&] {
                listA = m_uiA->open(chat);
                m_uiA->transfers->sendFileTransfer(m_photo, {peer}, "look");
            },
            afterUiEvents([&] {
                chatB = m_uiB->conversations->oneToOneConversationUri(peer);
                return !chatB.isEmpty() && m_uiB->conversations->messages(chatB).size() == 1;
            }))
        .step(
            "B's bubble: the placeholder while the picture comes, then its thumbnail",
            [&] {
                listB = m_uiB->open(chatB);
                noteB();
            },
            afterUiEvents([&] {
                noteB();
                return !seenB.isEmpty() && seenB.last().startsWith("here ");
            }))
        .step(
            "B saves the picture",
            [&] {
                auto* bubble = bubbleAt<InboundPictureTransferMessage>(listB, 0);
                ASSERT_NE(bubble, nullptr);
                const QString placeholder = PictureTransferBubble::st_placeholderImage;
                for (const QString& state : seenB)
                    EXPECT_EQ(state.endsWith(placeholder), state.startsWith("coming ")) << state.toStdString();
                const pav::PictureTransfer picture = bubble->picture();
                pictureId = picture.id();
                EXPECT_TRUE(picture.higherQualityAvailable());
                EXPECT_EQ(seenB.last(), "here " + QUrl::fromLocalFile(picture.smallestPicturePath()).toString());
                // The row again, as the list view hands it back: the same picker once.
                bubble->setData(bubble->row());
                pickers = FilePicker::openCount();
                FilePicker::setNextResult({saved});
                thumbnailOf(bubble)->actionSetAt(0)->at(0)->trigger();
                EXPECT_EQ(FilePicker::openCount(), pickers + 1) << "exactly one picker";
                ASSERT_NE(FilePicker::lastOpened(), nullptr);
                EXPECT_EQ(FilePicker::lastOpened()->defaultSaveFileNames(),
                          QStringList({m_shared.path() + "/photos/big photo.jpg"}));
            },
            afterUiEvents([&] { return QFileInfo(saved).size() > 0; }))
        .step(
            "the saved file is B's largest picture; B asks for the higher-quality one",
            [&] {
                auto* bubble = bubbleAt<InboundPictureTransferMessage>(listB, 0);
                ASSERT_NE(bubble, nullptr);
                const QString largest = m_uiB->transfers->pictureTransfer(pictureId).largestPicturePath();
                EXPECT_EQ(readAll(saved), readAll(largest));
                auto* request = bubble->findChild<wm::rillwork::ActionItem*>(QStringLiteral("requestHQ"));
                ASSERT_NE(request, nullptr);
                request->trigger();
            },
            afterUiEvents([&] {
                noteHq();
                return pav::test::requestsLogged(m_b.log(), "pictureRequestHigherQuality") == 1 &&
                       m_uiA->conversations->messages(chat).size() == 2 && seenHq.size() > 0 &&
                       seenHq.last().endsWith("|allow");
            }))
        .step(
            "A's request bubble offers allow and deny; A allows",
            [&] {
                for (const QString& state : seenHq) {
                    if (state.startsWith("not asked")) {
                        EXPECT_EQ(state, "not asked|") << "no state before the request";
                    }
                }
                EXPECT_EQ(seenHq.last(), "asked|Higher quality picture has been requested|allow");
                auto* bubble = bubbleAt<OutboundHighQualityPictureTransferMessage>(listA, 1);
                ASSERT_NE(bubble, nullptr);
                bubble->findChild<wm::rillwork::Button*>(QStringLiteral("acceptButton"))->click();
            },
            afterUiEvents([&] {
                auto* bubble = bubbleAt<InboundPictureTransferMessage>(listB, 0);
                const pav::PictureTransfer shown = bubble ? bubble->picture() : pav::PictureTransfer();
                return pav::test::requestsLogged(m_a.log(), "pictureAcceptHigherQuality") == 1 && shown.success() &&
                       shown.largestPicturePath() != shown.smallestPicturePath();
            }))
        .step(
            "B has the large picture; a tap on B's thumbnail opens the viewer",
            [&] {
                const pav::PictureTransfer now = m_uiB->transfers->pictureTransfer(pictureId);
                EXPECT_TRUE(readAll(now.largestPicturePath()) == QByteArray::fromStdString(m_source));
                auto* bubble = bubbleAt<InboundPictureTransferMessage>(listB, 0);
                ASSERT_NE(bubble, nullptr);
                thumbnailOf(bubble)->findChild<wm::rillwork::TapHandler*>()->tap();
                viewed = InvokeManager::invocations().isEmpty()
                             ? QByteArray()
                             : readAll(InvokeManager::invocations().at(0).uri().toLocalFile());
            },
            afterUiEvents([&] { return !InvokeManager::invocations().isEmpty(); }));
    ASSERT_EQ(run(script), "");
    const QList<wm::system::InvokeRequest> invoked = InvokeManager::invocations();
    ASSERT_EQ(invoked.size(), 1);
    EXPECT_EQ(invoked[0].target(), PictureTransferBubble::st_viewerTarget);
    EXPECT_EQ(invoked[0].target(), "sys.pictures.card.previewer");
    EXPECT_TRUE(viewed == QByteArray::fromStdString(m_source)) << "the viewer shows the large picture";
}

}  // namespace
}  // namespace pavui
