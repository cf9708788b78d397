import wm.rillwork 1.0
import wm.extensions.rillwork.tokenentry 1.0

Page {
    objectName: "tpaDownloadComposeInvite"
    titleBar: TitleBar {
        title: qsTr("Invite Contacts")
        dismissAction: ActionItem {
            objectName: "cancelAction"
            title: qsTr("Cancel")
        }
        acceptAction: ActionItem {
            objectName: "inviteAction"
            title: qsTr("Invite")
            enabled: false
        }
    }
    // Many recipients push the message below the screen: it scrolls.
    ScrollView {
        Container {
            TokenEntry {
                objectName: "tokenEntry"
                hintText: qsTr("Contact name")
            }
            Label {
                objectName: "message"
                multiline: true
            }
        }
    }
}
