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
            horizontalAlignment: 3
            QrCodeView {
                objectName: "barcodeImage"
                horizontalAlignment: 1
                errorCorrectionLevel: QrCodeErrorCorrection.Medium
            }
            Label {
                horizontalAlignment: 1
                multiline: true
                text: qsTr("Another PAV user can scan this barcode to ask to join the group.")
            }
        }
    }
}
