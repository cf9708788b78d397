import wm.rillwork 1.0
import wm.rillwork.multimedia 1.0

Container {
    id: root
    objectName: "scanBarCodeRoot"
    property bool allowMyBarCode: false
    Camera {
        objectName: "cameraControl"
    }
    QrCodeView {
        objectName: "qrcode"
        visible: false
        errorCorrectionLevel: QrCodeErrorCorrection.Medium
    }
    Label {
        objectName: "barCodeScannerHintLabel"
        multiline: true
        text: qsTr("Move your device so that the barcode is in the viewer and hold still")
    }
    Button {
        objectName: "btnToggleMode"
        text: qsTr("My Barcode")
        visible: root.allowMyBarCode
    }
    attachedObjects: [
        BarcodeDetector {
            objectName: "scanner"
        }
    ]
}
