#include "pavui/registerMultimediaTypes.h"

#include "platform/rillwork/multimedia/Camera.h"

#include <QtQml/QQmlEngine>

namespace pavui {

void registerMultimediaTypes() {
    static bool st_registered = false;
    if (st_registered) return;
    st_registered = true;
    using namespace wm::rillwork::multimedia;
    const char* const uri = "wm.rillwork.multimedia";
    qmlRegisterUncreatableType<QrCodeErrorCorrection>(uri, 1, 0, "QrCodeErrorCorrection",
                                                      QStringLiteral("Not creatable as it is an enum type"));
    qmlRegisterType<BarcodeDetector>(uri, 1, 0, "BarcodeDetector");
    qmlRegisterType<QrCodeView>(uri, 1, 0, "QrCodeView");
    qmlRegisterType<Camera>(uri, 1, 0, "Camera");
}

}  // namespace pavui
