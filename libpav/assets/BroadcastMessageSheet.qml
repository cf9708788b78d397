import wm.rillwork 1.0
import wm.extensions.rillwork.tokenentry 1.0

Sheet {
    id: sheet
    objectName: "broadcastMessageSheet"
    property bool sendEnabled: false
    Page {
        titleBar: TitleBar {
            title: qsTr("Broadcast Message")
            dismissAction: ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
                onTriggered: sheet.close()
            }
            acceptAction: ActionItem {
                objectName: "sendAction"
                title: qsTr("Send")
                enabled: sheet.sendEnabled
            }
        }
        // Past some sixty recipients the message falls below the screen: it scrolls.
        ScrollView {
            Container {
                TokenEntry {
                    objectName: "tokenEntry"
                    hintText: qsTr("Contact name")
                }
                // A message of its bound (2,000 characters) shows the lines around its cursor, under
                // its recipients.
                TextArea {
                    objectName: "message"
                    hintText: qsTr("Message")
                    maxHeight: 400
                }
            }
        }
    }
}
