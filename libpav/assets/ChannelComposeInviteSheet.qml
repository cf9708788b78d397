import wm.rillwork 1.0
import wm.extensions.rillwork.tokenentry 1.0

Sheet {
    id: sheet
    objectName: "channelComposeInviteSheet"
    Page {
        titleBar: TitleBar {
            title: qsTr("Invite to Channel")
            dismissAction: ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
                onTriggered: sheet.close()
            }
            acceptAction: ActionItem {
                objectName: "sendAction"
                title: qsTr("Send")
                enabled: false
            }
        }
        actions: [
            ActionItem {
                objectName: "showBarcodeAction"
                title: qsTr("Show Barcode")
            }
        ]
        // Many recipients push the message below the screen: it scrolls.
        ScrollView {
            Container {
                TokenEntry {
                    objectName: "tokenEntry"
                    hintText: qsTr("Name, email or PIN")
                }
                Label { text: qsTr("Message") }
                Container {
                    objectName: "messageContainer"
                }
            }
        }
    }
}
