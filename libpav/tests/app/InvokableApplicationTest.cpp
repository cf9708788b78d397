// The QML types the application registers: a stub document per module makes each creatable type,
// and an uncreatable one fails with its message; a page document runs its "PAV" Timer.
#include "pavui/Timer.h"
#include "pavui/app/InvokableApplication.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

struct Stub {
    const char* module;
    const char* type;
    const char* refusal;  // empty for a creatable type
};

TEST(InvokableApplicationTest, EveryModuleOfTheDocumentsResolves) {
    InvokableApplication::registerQmlTypes();
    InvokableApplication::registerQmlTypes();
    QQmlEngine* engine = wm::rillwork::QmlDocument::defaultDeclarativeEngine();
    ASSERT_NE(engine, nullptr);
    const Stub stubs[] = {
        {"wm.rillwork.multimedia", "BarcodeDetector", ""},
        {"wm.rillwork.multimedia", "QrCodeView", ""},
        {"wm.rillwork.multimedia", "Camera", ""},
        {"wm.rillwork.multimedia", "QrCodeErrorCorrection",
         "QrCodeErrorCorrection provides enum values.  It cannot be instantiated."},
        {"wm.extensions.rillwork.tokenentry", "TokenEntry", ""},
        {"PAV", "Timer", ""},
        {"PAV", "HorizontalScrollControl", ""},
        {"wm.multimedia", "AudioRecorder", ""},
        {"wm.multimedia", "MediaPlayer", ""},
        {"wm.multimedia", "BufferStatus", "wm.multimedia.MediaError is uncreatable"},
        {"wm.multimedia", "MediaError", "wm.multimedia.MediaError is uncreatable"},
        {"wm.multimedia", "MediaState", "wm.multimedia.MediaState is uncreatable"},
        {"wm.multimedia", "RepeatMode", "wm.multimedia.RepeatMode is uncreatable"},
        {"wm.rillwork.pickers", "FilePicker", ""},
        {"wm.rillwork.pickers", "FileType", "Can't instantiate"},
        {"wm.rillwork.pickers", "FilePickerMode", "Can't instantiate"},
        {"pav", "SmartTextArea", ""},
        {"pav", "AnimatedImageView", ""},
    };
    for (const Stub& stub : stubs) {
        QQmlComponent component(engine);
        component.setData(QString("import %1 1.0\n%2 {}\n").arg(stub.module, stub.type).toUtf8(), QUrl("stub.qml"));
        std::unique_ptr<QObject> made(component.create());
        if (*stub.refusal) {
            EXPECT_EQ(made, nullptr) << stub.type;
            EXPECT_TRUE(component.errorString().contains(stub.refusal)) << component.errorString().toStdString();
        } else {
            EXPECT_NE(made, nullptr) << stub.type << ": " << component.errorString().toStdString();
        }
    }
    EXPECT_NE(QMetaType::type("Color"), int(QMetaType::UnknownType));
}

TEST(InvokableApplicationTest, ADocumentRunsItsTimer) {
    InvokableApplication::registerQmlTypes();
    QTemporaryDir assets;
    QFile document(assets.filePath("TimedPage.qml"));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write(
        "import wm.rillwork 1.0\nimport PAV 1.0\n"
        "Page {\n"
        "    property int completed: 0\n"
        "    Container {\n"
        "        Timer {\n"
        "            objectName: \"hideTimer\"\n"
        "            interval: 5\n"
        "            onTimerCompleted: completed = completed + 1\n"
        "        }\n"
        "    }\n"
        "}\n");
    document.close();
    const QByteArray previous = qgetenv("PAV_ASSET_DIR");
    qputenv("PAV_ASSET_DIR", assets.path().toUtf8());
    std::unique_ptr<wm::rillwork::QmlDocument> qml(wm::rillwork::QmlDocument::create(QUrl("asset:///TimedPage.qml")));
    std::unique_ptr<wm::rillwork::Page> page(qml->createRootObject<wm::rillwork::Page>());
    qputenv("PAV_ASSET_DIR", previous);
    ASSERT_NE(page, nullptr);
    auto* timer = page->findChild<Timer*>("hideTimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 5);
    EXPECT_TRUE(timer->isSingleShot());
    // As a page calls it by name.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "start"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->property("completed").toInt() == 1; }, 30000));
    EXPECT_FALSE(timer->isActive());
}

}  // namespace
}  // namespace pavui
