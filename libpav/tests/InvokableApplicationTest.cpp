// The QML types the application registers: a stub document per module makes each creatable type,
// and an uncreatable one fails with its message.
#include "pavui/InvokableApplication.h"
#include "platform/rillwork/QmlDocument.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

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

}  // namespace
}  // namespace pavui
