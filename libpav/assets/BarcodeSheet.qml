import wm.rillwork 1.0
import wm.rillwork.multimedia 1.0

Sheet {
    id: sheet
    objectName: "barcodeSheet"
    // Set by the sheet's owner: whose barcode it is.
    property bool ownBarcode: false
    property string ownerName: ""
    Page {
        titleBar: TitleBar {
            title: sheet.ownBarcode ? qsTr("My PAV Barcode") : qsTr("PAV Barcode")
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
            horizontalAlignment: 3
            Label {
                objectName: "ownerNameLabel"
                horizontalAlignment: 1
                text: sheet.ownerName
                visible: !sheet.ownBarcode && sheet.ownerName != ""
            }
            QrCodeView {
                objectName: "barcodeImage"
                horizontalAlignment: 1
                errorCorrectionLevel: QrCodeErrorCorrection.Medium
            }
            Label {
                horizontalAlignment: 1
                text: sheet.ownBarcode ? qsTr("A contact can scan your barcode to add you to PAV")
                                       : qsTr("Scan this barcode to add this contact to PAV")
                multiline: true
            }
            Container {
                horizontalAlignment: 1
                layout: StackLayout { orientation: 2 }
                Label { text: qsTr("PIN") }
                Label { objectName: "pinValueLabel" }
            }
        }
    }
}
