// The picture cropper in avatar mode against a real core: the editor card's cropped file becomes
// an avatar copy that reaches the core's pipe as "requestChangeAvatar", whole and readable.
#include "CapturePipe.h"
#include "CoreLog.h"
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/GlobalsManager.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/StatusManager.h"
#include "pavui/PictureCropperFactory.h"
#include "platform/system/InvokeManager.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtGui/QImage>

namespace pav {
namespace {

using pav::testing::phone::Service;
using test::afterUiEvents;

using PictureCropperProcessTest = test::TwoCorePhonesTest;

TEST_F(PictureCropperProcessTest, TheCroppedPictureReachesTheCoreAsTheAvatar) {
    const test::TemporaryHome home;
    const test::AssetDir assets{"libpav/assets"};
    QSharedPointer<test::CapturePipe> pipe;
    QSharedPointer<GlobalsManager> globals;
    QPointer<pavui::PictureCropperFactory> factory;
    bool finished = false;
    wm::system::InvokeManager::reset();
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a}, {Service::Core});
    script
        .step(
            "A's UI connects to its core",
            [&] {
                m_a.useZeld();
                pipe.reset(new test::CapturePipe);
                const QSharedPointer<ListApiMultiplexer> lists(new ListApiMultiplexer(pipe));
                globals.reset(new GlobalsManager(lists, QSharedPointer<StatusManager>(new StatusManager(lists))));
            },
            afterUiEvents([&] { return pipe->connected()->get(); }))
        .step(
            "A picks a picture; the editor card crops it",
            [&] {
                const QString picture = QDir(home.path()).filePath("picked.jpg");
                const QString cropped = QDir(home.path()).filePath("cropped.jpg");
                pav::testing::writeBytes(picture.toStdString(),
                                         pav::testing::encodePicture(pav::testing::makePicture(900, 700), "jpeg"));
                pav::testing::writeBytes(cropped.toStdString(),
                                         pav::testing::encodePicture(pav::testing::makePicture(700, 700), "jpeg"));
                factory = new pavui::PictureCropperFactory(globals);
                QObject::connect(factory, &pavui::PictureCropperFactory::finished, [&] { finished = true; });
                factory->editAvatar(picture);
                wm::system::CardDoneMessage done;
                done.setReason("SaveDone");
                done.setData(cropped);
                wm::system::InvokeManager::childDone(done);
            },
            afterUiEvents([&] { return finished && test::requestsLogged(m_a.log(), "requestChangeAvatar") == 1; }))
        .step("the core got one whole avatar copy", [&] {
            const QStringList sent = pipe->named("requestChangeAvatar");
            ASSERT_EQ(sent.size(), 1);
            const QJsonObject request =
                QJsonDocument::fromJson(sent[0].toUtf8()).object().value("requestChangeAvatar").toObject();
            EXPECT_EQ(QImage(request.value("file").toString()).size(), QSize(333, 333));
            EXPECT_EQ(request.value("file").toString(), globals->avatarCopyPath());
        });
    ASSERT_EQ(run(script), "");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(factory.isNull());
    globals.reset();
    pipe.reset();
    wm::system::InvokeManager::reset();
    EXPECT_EQ(m_a.stop(), 0);
}

}  // namespace
}  // namespace pav
