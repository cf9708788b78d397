import wm.rillwork 1.0
import wm.rillwork.multimedia 1.0

Sheet {
    id: sheet
    objectName: "groupBarcodeSheet"
    Page {
        titleBar: TitleBar {
            title: qsTr("Group Barcode")
            dismissAction: ActionItem {
                objectName: "closeAction"
                title: qsTr("Close")
                onTriggered: sheet.close()
            }
        }
        Container {
            QrCodeView {
                objectName: "barcodeImage"
                errorCorrectionLevel: QrCodeErrorCorrection.Medium
            }
        }
    }
}
