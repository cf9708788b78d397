import wm.rillwork 1.0
import wm.rillwork.multimedia 1.0

Sheet {
    id: sheet
    objectName: "barcodeSheet"
    Page {
        titleBar: TitleBar {
            title: qsTr("My PAV Barcode")
            dismissAction: ActionItem {
                objectName: "closeAction"
                title: qsTr("Close")
                onTriggered: sheet.close()
            }
        }
        actions: [
            ActionItem {
                objectName: "copyPinAction"
                title: qsTr("Copy PIN")
            }
        ]
        Container {
            QrCodeView {
                objectName: "barcodeImage"
                errorCorrectionLevel: QrCodeErrorCorrection.Medium
            }
            Label {
                objectName: "pinValueLabel"
            }
        }
    }
}
