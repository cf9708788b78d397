// The replace picture pane: each road (a sample, the camera, a file) ends in one avatar change on the
// core's pipe and the pane's finish; a picture that cannot be an avatar and a cancelled crop change
// nothing.
#include "AvatarSupport.h"
#include "NavigationSupport.h"
#include "pav/FileSystemManager.h"
#include "pav/GlobalsManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/profile/ReplacePicturePane.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/system/InvokeManager.h"
#include "testing/Pictures.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QThreadPool>
#include <QtGui/QImage>

namespace pavui {
namespace {

using pav::testing::encodeAny;
using pav::testing::makePicture;
using pavtest::cardDone;
using wm::system::InvokeManager;

class ReplacePicturePaneTest : public pavtest::NavigationFixture, protected pavtest::AvatarFixture {
protected:
    ReplacePicturePaneTest() {
        InvokeManager::reset();
        m_base = make("base");
        m_context->push(m_base, false);
        pavtest::turnAndDelete();
        m_replace = new ReplacePicturePane(m_context, m_activityContext, m_globals);
        m_context->push(m_replace, true);
        pavtest::turnAndDelete();
    }
    ~ReplacePicturePaneTest() override { InvokeManager::reset(); }

    bool paneOpen() const { return m_pane->count() == 2; }

    pavtest::TestActivity* m_base = nullptr;
    QPointer<ReplacePicturePane> m_replace;
};

TEST_F(ReplacePicturePaneTest, ASampleFromTheAssetsBecomesTheAvatarAndThePaneCloses) {
    const struct {
        const char* button;
        QString sample;
        QSize sent;
    } cases[] = {{"sampleAvatar01", "avatar01.png", {48, 48}}, {"sampleAvatar02", "avatar02.png", {333, 333}}};
    for (const auto& c : cases) {
        if (!m_replace) {
            m_replace = new ReplacePicturePane(m_context, m_activityContext, m_globals);
            m_context->push(m_replace, true);
            pavtest::turnAndDelete();
        }
        const QString sample = ReplacePicturePane::samplePicturesDirectory() + "/" + c.sample;
        const std::string before = pav::testing::readBytes(sample.toStdString());
        m_replace->page()->findChild<wm::rillwork::Button*>(c.button)->click();
        const QStringList sent = avatarRequests();
        ASSERT_EQ(sent.size(), 1) << c.button;
        EXPECT_EQ(QImage(m_globals->avatarCopyPath()).size(), c.sent) << c.button;
        EXPECT_TRUE(QFile::exists(sample)) << "the sample stays";
        EXPECT_EQ(pav::testing::readBytes(sample.toStdString()), before);
        EXPECT_EQ(QDir(pav::FileSystemManager::transferDirectory()).entryList({"pavResizedAvatar*"}, QDir::Files),
                  QStringList())
            << "the avatar copy goes once sent";
        pavtest::turnAndDelete();
        EXPECT_FALSE(paneOpen()) << c.button;
    }
}

TEST_F(ReplacePicturePaneTest, ASampleThatCannotBeAnAvatarChangesNothingButClosesThePane) {
    m_replace->samplePictureSelected("missing.png");
    EXPECT_EQ(avatarRequests(), QStringList());
    EXPECT_EQ(toast(), "Cannot use this picture");
    pavtest::turnAndDelete();
    EXPECT_FALSE(paneOpen());
}

TEST_F(ReplacePicturePaneTest, ThePhotoOfTheCameraIsCroppedAndBecomesTheAvatar) {
    m_replace->page()->findChild<wm::rillwork::Button*>("cameraButton")->click();
    ASSERT_EQ(InvokeManager::invocations().size(), 1);
    const wm::system::InvokeRequest camera = InvokeManager::invocations()[0];
    EXPECT_EQ(camera.target(), "sys.camera.card");
    EXPECT_EQ(camera.action(), "wm.action.CAPTURE");
    EXPECT_EQ(camera.data(), "photo");
    EXPECT_EQ(camera.mimeType(), "image/jpeg");
    pavtest::turnAndDelete();
    // Any other ending of the camera changes nothing.
    InvokeManager::childDone(cardDone("cancel", ""));
    EXPECT_EQ(InvokeManager::invocations().size(), 1);
    const QString photo = write("photo.jpg", encodeAny(makePicture(640, 480), "jpeg"));
    InvokeManager::childDone(cardDone("save", photo));
    ASSERT_EQ(InvokeManager::invocations().size(), 2);
    EXPECT_EQ(InvokeManager::invocations()[1].target(), "sys.pictureeditor.cardeditor");
    pavtest::turnAndDelete();
    EXPECT_TRUE(paneOpen());
    InvokeManager::childDone(cardDone("SaveDone", write("cropped.jpg", encodeAny(makePicture(480, 480), "jpeg"))));
    EXPECT_EQ(avatarRequests().size(), 1);
    pavtest::turnAndDelete();
    EXPECT_FALSE(paneOpen());
}

TEST_F(ReplacePicturePaneTest, ACameraThatDoesNotStartSaysSoAndLeavesThePaneOpen) {
    InvokeManager::setReplyError("sys.camera.card", wm::system::InvokeReplyError::NoTarget);
    m_replace->page()->findChild<wm::rillwork::Button*>("cameraButton")->click();
    EXPECT_EQ(toast(), "");
    pavtest::turnAndDelete();
    EXPECT_EQ(toast(), "The camera cannot be opened");
    EXPECT_TRUE(paneOpen());
    EXPECT_EQ(avatarRequests(), QStringList());
}

TEST_F(ReplacePicturePaneTest, AFileIsCroppedFirstAndACancelledCropLeavesThePaneOpen) {
    const QString file = write("file.png", encodeAny(makePicture(300, 200), "png"));
    m_replace->handleFileSelected(file);
    pavtest::turnAndDelete();
    InvokeManager::childDone(cardDone("Canceled", ""));
    pavtest::turnAndDelete();
    EXPECT_TRUE(paneOpen());
    EXPECT_EQ(avatarRequests(), QStringList());
    EXPECT_TRUE(QFile::exists(file));
    m_replace->handleFileSelected(file);
    pavtest::turnAndDelete();
    InvokeManager::childDone(cardDone("SaveDone", write("cropped.png", encodeAny(makePicture(200, 200), "png"))));
    EXPECT_EQ(avatarRequests().size(), 1);
    pavtest::turnAndDelete();
    EXPECT_FALSE(paneOpen());
}

// Every button says what it does; the file button asks the file picker for a picture, and the one
// picked, cropped on the own sheet where the phone has no picture editor, becomes the avatar.
TEST_F(ReplacePicturePaneTest, TheFileButtonPicksAPictureThatIsCroppedIntoTheAvatar) {
    for (const char* name : {"sampleAvatar01", "sampleAvatar02", "cameraButton", "fileButton"}) {
        auto* button = m_replace->page()->findChild<wm::rillwork::Button*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->text().isEmpty()) << name;
        EXPECT_FALSE(button->imageSource().isEmpty()) << name;
    }
    InvokeManager::setReplyError("sys.pictureeditor.cardeditor", wm::system::InvokeReplyError::NoTarget);
    const QString file = write("picked.png", encodeAny(makePicture(300, 200), "png"));
    namespace pickers = wm::rillwork::pickers;
    const int opened = pickers::FilePicker::openCount();
    pickers::FilePicker::setNextResult({file});
    m_replace->page()->findChild<wm::rillwork::Button*>("fileButton")->click();
    ASSERT_EQ(pickers::FilePicker::openCount(), opened + 1);
    EXPECT_EQ(pickers::FilePicker::lastOpened()->type(), int(pickers::FileType::Picture));
    pavtest::turnAndDelete();
    pavtest::turnAndDelete();
    auto* sheet = m_replace->findChild<wm::rillwork::Sheet*>();
    ASSERT_NE(sheet, nullptr) << "the own cropping sheet";
    ASSERT_TRUE(sheet->isOpened());
    sheet->findChild<wm::rillwork::ActionItem*>("accept")->trigger();
    QThreadPool::globalInstance()->waitForDone();
    pavtest::turnAndDelete();
    EXPECT_EQ(avatarRequests().size(), 1);
    EXPECT_EQ(toast(), "PAV picture updated");
    EXPECT_EQ(QImage(m_globals->avatarCopyPath()).size(), QSize(200, 200)) << "the square cut of the picture";
    pavtest::turnAndDelete();
    EXPECT_FALSE(paneOpen());
}

}  // namespace
}  // namespace pavui
