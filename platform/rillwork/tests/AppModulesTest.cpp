// The app registers its own QML modules over the stand-in's classes; its documents then use
// them together with the core module.
#include "platform/rillwork/Container.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/rillwork/tests/support.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"

#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

using namespace wm::rillwork;
using namespace wm::rillwork::tests;

namespace {

TEST(AppModulesTest, DocumentsUseTheAppsRegisteredModules) {
    QmlDocument::defaultDeclarativeEngine();
    qmlRegisterType<pickers::FilePicker>("wm.rillwork.pickers", 1, 0, "FilePicker");
    qmlRegisterUncreatableType<pickers::FileType>("wm.rillwork.pickers", 1, 0, "FileType", "Can't instantiate");
    qmlRegisterUncreatableType<pickers::FilePickerMode>("wm.rillwork.pickers", 1, 0, "FilePickerMode",
                                                        "Can't instantiate");
    qmlRegisterType<multimedia::QrCodeView>("wm.rillwork.multimedia", 1, 0, "QrCodeView");
    qmlRegisterUncreatableType<multimedia::QrCodeErrorCorrection>("wm.rillwork.multimedia", 1, 0,
                                                                  "QrCodeErrorCorrection", "enum holder");
    qmlRegisterType<tokenentry::TokenEntry>("wm.extensions.rillwork.tokenentry", 1, 0, "TokenEntry");

    writeAsset("GroupBarcodeSheet.qml", R"(
import wm.rillwork 1.0
import wm.rillwork.pickers 1.0
import wm.rillwork.multimedia 1.0
import wm.extensions.rillwork.tokenentry 1.0
Container {
    QrCodeView { objectName: "code"; data: "pin:2100000A"; errorCorrectionLevel: QrCodeErrorCorrection.High }
    TokenEntry { objectName: "recipients" }
    attachedObjects: [
        FilePicker { objectName: "picker"; type: FileType.Picture; mode: FilePickerMode.Saver }
    ]
}
)");
    std::unique_ptr<QmlDocument> document(QmlDocument::create(QUrl("asset:///GroupBarcodeSheet.qml")));
    ASSERT_FALSE(document->hasErrors());
    std::unique_ptr<Container> root(document->createRootObject<Container>());
    ASSERT_NE(root, nullptr);
    auto* picker = root->findChild<pickers::FilePicker*>("picker");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->type(), pickers::FileType::Picture);
    EXPECT_EQ(picker->mode(), pickers::FilePickerMode::Saver);
    auto* code = root->findChild<multimedia::QrCodeView*>("code");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->data(), "pin:2100000A");
    EXPECT_EQ(code->errorCorrectionLevel(), multimedia::QrCodeErrorCorrection::High);
    EXPECT_NE(root->findChild<tokenentry::TokenEntry*>("recipients"), nullptr);
}

}  // namespace
