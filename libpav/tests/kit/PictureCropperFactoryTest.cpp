// One crop through the factory: the editor card's request and answers, the own sheet for a GIF avatar
// or a missing card, the avatar change on the core's pipe, the caller's limits, and exactly one
// outcome per factory.
#include "AvatarSupport.h"
#include "iface/tests/support.h"
#include "pav/GlobalsManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/PictureCropper.h"
#include "pavui/PictureCropperFactory.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Page.h"
#include "platform/system/InvokeManager.h"
#include "platform/wm/PpsObject.h"
#include "testing/Pictures.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtTest/QSignalSpy>

#include <climits>
#include <memory>

namespace pavui {
namespace {

using pav::testing::encodeAny;
using pav::testing::makePicture;
using pavtest::cardDone;
using wm::system::CardDoneMessage;
using wm::system::InvokeManager;

class PictureCropperFactoryTest : public ::testing::Test, protected pavtest::AvatarFixture {
protected:
    PictureCropperFactoryTest() { InvokeManager::reset(); }
    ~PictureCropperFactoryTest() override {
        delete m_factory.data();
        settle();
        InvokeManager::reset();
    }
    static void settle() {
        iface::testing::turnLoop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    PictureCropperFactory* make() {
        m_factory = new PictureCropperFactory(m_globals, m_activityContext);
        for (const char* name : {"pictureCropped(QString)", "finished()", "failed(QString)", "canceled()"}) {
            const QByteArray signal = QByteArray("2") + name;
            const QString label = QString::fromLatin1(name).section('(', 0, 0);
            m_spies.emplace_back(new QSignalSpy(m_factory.data(), signal.constData()));
            m_labels << label;
        }
        return m_factory;
    }
    // Every signal of the factory, as "name argument".
    QStringList outcomes() const {
        QStringList out;
        for (std::size_t i = 0; i < m_spies.size(); ++i)
            for (const QList<QVariant>& call : *m_spies[i])
                out << (call.isEmpty() ? m_labels[int(i)] : m_labels[int(i)] + " " + call[0].toString());
        return out;
    }

    QPointer<PictureCropperFactory> m_factory;
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
    QStringList m_labels;
};

TEST_F(PictureCropperFactoryTest, ThePictureGoesToTheEditorCardWithASquareOfItsShorterSide) {
    const QString picture = write("wide.jpg", encodeAny(makePicture(800, 600), "jpeg"));
    make()->editAvatar(picture);
    ASSERT_EQ(InvokeManager::invocations().size(), 1);
    const wm::system::InvokeRequest request = InvokeManager::invocations()[0];
    EXPECT_EQ(request.target(), "sys.pictureeditor.cardeditor");
    EXPECT_EQ(request.action(), "wm.action.EDIT");
    EXPECT_EQ(request.uri(), QUrl::fromLocalFile(picture));
    bool ok = false;
    const QVariantMap data = wm::PpsObject::decode(request.data(), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(data, (QVariantMap{{"size", "600x600"}, {"upScale", "false"}}));
    settle();
    EXPECT_EQ(m_factory->sheet(), nullptr) << "the card started";
}

TEST_F(PictureCropperFactoryTest, APictureWithoutASizeIsNotSentToTheCard) {
    make()->editAvatar(write("notes.jpg", "no picture at all"));
    EXPECT_EQ(InvokeManager::invocations().size(), 0);
    EXPECT_EQ(toast(), "This picture cannot be used");
    EXPECT_EQ(outcomes(), QStringList());
}

TEST_F(PictureCropperFactoryTest, TheCardsCroppedFileBecomesTheAvatarAndGoes) {
    const QString picture = write("wide.jpg", encodeAny(makePicture(800, 600), "jpeg"));
    const QString cropped = write("cropped.jpg", encodeAny(makePicture(600, 600), "jpeg"));
    make()->editAvatar(picture);
    settle();
    InvokeManager::childDone(cardDone("SaveDone", cropped));
    EXPECT_EQ(outcomes(), QStringList({"finished"}));
    EXPECT_EQ(toast(), "PAV picture updated");
    const QStringList sent = avatarRequests();
    ASSERT_EQ(sent.size(), 1);
    const QString copy = m_globals->avatarCopyPath();
    EXPECT_TRUE(sent[0].contains(copy)) << sent[0].toStdString();
    EXPECT_EQ(QImage(copy).size(), QSize(333, 333)) << "the avatar copy is what the core gets";
    EXPECT_FALSE(QFile::exists(cropped)) << "the result is the factory's to remove";
    EXPECT_TRUE(QFile::exists(picture));
    settle();
    EXPECT_TRUE(m_factory.isNull());
}

TEST_F(PictureCropperFactoryTest, ACanceledCardTouchesNoFileAndAnEmptyResultFails) {
    const QString picture = write("wide.jpg", encodeAny(makePicture(800, 600), "jpeg"));
    const QStringList filesBefore = QDir(m_home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const struct {
        CardDoneMessage message;
        QStringList outcomes;
        QString toast;
    } cases[] = {{cardDone("Canceled", ""), {"canceled"}, ""},
                 {cardDone("SaveDone", ""), {"failed Cannot use this picture"}, "Cannot use this picture"}};
    for (const auto& c : cases) {
        m_spies.clear();
        m_labels.clear();
        make()->editAvatar(picture);
        settle();
        InvokeManager::childDone(c.message);
        EXPECT_EQ(outcomes(), c.outcomes);
        EXPECT_EQ(toast(), c.toast);
        settle();
        EXPECT_TRUE(m_factory.isNull());
        EXPECT_EQ(avatarRequests(), QStringList());
        EXPECT_EQ(QDir(m_home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);
    }
}

TEST_F(PictureCropperFactoryTest, AGifAvatarIsCroppedOnTheOwnSheetAndKeptAsGif) {
    const QString gif = write("moving.gif", encodeAny(makePicture(120, 80), "gif"));
    make()->editAvatar(gif);
    EXPECT_EQ(InvokeManager::invocations().size(), 0) << "no editor card for a GIF avatar";
    wm::rillwork::Sheet* sheet = m_factory->sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isOpened());
    PictureCropper* cropper = m_factory->cropper();
    ASSERT_NE(cropper, nullptr);
    EXPECT_EQ(cropper->parent(), sheet->findChild<wm::rillwork::Container*>("pictureCropperContainer"));
    EXPECT_EQ(cropper->horizontalAlignment(), 3);
    EXPECT_EQ(cropper->verticalAlignment(), 3);
    EXPECT_EQ(sheet->findChild<wm::rillwork::TitleBar*>()->title(), "Use Picture") << "it is not cropped";
    sheet->findChild<wm::rillwork::ActionItem*>("accept")->trigger();
    EXPECT_EQ(outcomes(), QStringList({"finished"}));
    EXPECT_FALSE(sheet->isOpened());
    const QStringList sent = avatarRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains(".gif")) << sent[0].toStdString();
    EXPECT_TRUE(QFile::exists(gif)) << "the picture the edit started with stays";
}

TEST_F(PictureCropperFactoryTest, TheOwnSheetOpensWhenTheCardCannotStartAndCancels) {
    InvokeManager::setReplyError(PictureCropperFactory::st_editorTarget, 1);
    const QString picture = write("wide.png", encodeAny(makePicture(300, 200), "png"));
    make()->editAvatar(picture);
    EXPECT_EQ(m_factory->sheet(), nullptr);
    iface::testing::turnLoop();
    ASSERT_NE(m_factory->sheet(), nullptr);
    EXPECT_TRUE(m_factory->sheet()->isOpened());
    EXPECT_EQ(m_factory->sheet()->findChild<wm::rillwork::TitleBar*>()->title(), "Crop Picture");
    m_factory->sheet()->findChild<wm::rillwork::ActionItem*>("cancel")->trigger();
    EXPECT_EQ(outcomes(), QStringList({"canceled"}));
    EXPECT_EQ(avatarRequests(), QStringList());
    settle();
    EXPECT_TRUE(m_factory.isNull());
}

// The own sheet closed otherwise than by its Cancel (swiped away, its card closed) cancels too, once,
// and the factory goes: whoever waits for it is told.
TEST_F(PictureCropperFactoryTest, TheOwnSheetClosedOtherwiseCancelsOnce) {
    InvokeManager::setReplyError(PictureCropperFactory::st_editorTarget, 1);
    make()->editAvatar(write("wide.png", encodeAny(makePicture(300, 200), "png")));
    iface::testing::turnLoop();
    ASSERT_NE(m_factory->sheet(), nullptr);
    m_factory->sheet()->close();
    EXPECT_EQ(outcomes(), QStringList({"canceled"}));
    EXPECT_EQ(avatarRequests(), QStringList());
    settle();
    EXPECT_TRUE(m_factory.isNull());
}

TEST_F(PictureCropperFactoryTest, AFailedCropOfTheOwnSheetIsReportedOnce) {
    InvokeManager::setReplyError(PictureCropperFactory::st_editorTarget, 1);
    make()->editAvatar(write("wide.png", encodeAny(makePicture(300, 200), "png")));
    iface::testing::turnLoop();
    PictureCropper* cropper = m_factory->cropper();
    ASSERT_NE(cropper, nullptr);
    // A frame beyond the picture: the cropper reports failed, then an empty path, both queued
    // before the factory's deletion can run.
    cropper->cropImage(cropper->originalUrl(), QRect(5000, 0, 100, 100), 1);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(outcomes(), QStringList({"failed Failed to crop picture"}));
    EXPECT_EQ(toast(), "Failed to crop picture");
    EXPECT_EQ(avatarRequests(), QStringList());
}

TEST_F(PictureCropperFactoryTest, ResultsAreBroughtWithinTheCallersLimits) {
    const struct {
        const char* name;
        int maxWidth, maxHeight, maxBytes;
        bool gifAllowed;
        bool handedBackAsIs;
        QSize size;
    } cases[] = {{"no limits", INT_MAX, INT_MAX, INT_MAX, true, true, {500, 500}},
                 {"GIF not allowed", INT_MAX, INT_MAX, INT_MAX, false, false, {500, 500}},
                 {"at most 200 a side", 200, 200, 204800, true, false, {200, 200}}};
    for (const auto& c : cases) {
        m_spies.clear();
        m_labels.clear();
        const QString picture = write("picked.jpg", encodeAny(makePicture(600, 500), "jpeg"));
        const QString result = write("result.gif", encodeAny(makePicture(500, 500), "gif"));
        make()->editPicture(picture, c.maxWidth, c.maxHeight, c.maxBytes, c.gifAllowed);
        ASSERT_EQ(InvokeManager::invocations().size(), 1) << c.name << ": the card crops";
        InvokeManager::reset();
        settle();
        InvokeManager::childDone(cardDone("SaveDone", result));
        const QStringList out = outcomes();
        ASSERT_EQ(out.size(), 1) << c.name;
        ASSERT_TRUE(out[0].startsWith("pictureCropped ")) << out[0].toStdString();
        const QString handed = out[0].mid(15);
        EXPECT_EQ(handed == result, c.handedBackAsIs) << c.name;
        EXPECT_EQ(QFile::exists(result), c.handedBackAsIs) << c.name << ": a replaced result goes";
        EXPECT_EQ(QImage(handed).size(), c.size) << c.name;
        if (!c.gifAllowed) {
            EXPECT_NE(QImageReader(handed).format(), "gif") << c.name;
        }
        EXPECT_EQ(avatarRequests(), QStringList()) << c.name;
        settle();
    }
}

}  // namespace
}  // namespace pavui
