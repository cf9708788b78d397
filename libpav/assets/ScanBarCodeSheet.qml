import wm.rillwork 1.0
import wm.rillwork.multimedia 1.0

Container {
    id: root
    objectName: "scanBarCodeRoot"
    horizontalAlignment: 3
    property bool allowMyBarCode: false
    // The viewfinder while scanning; the user's own barcode in its place once shown.
    Camera {
        objectName: "cameraControl"
        horizontalAlignment: 3
        visible: !qrcode.visible
    }
    QrCodeView {
        id: qrcode
        objectName: "qrcode"
        horizontalAlignment: 1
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
        horizontalAlignment: 3
        text: qrcode.visible ? qsTr("Scan a Barcode") : qsTr("My Barcode")
        visible: root.allowMyBarCode
    }
    attachedObjects: [
        BarcodeDetector {
            objectName: "scanner"
        }
    ]
}
