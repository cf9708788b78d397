import wm.rillwork 1.0

Page {
    id: page
    objectName: "receivedRequest"
    property bool enableActions: false
    property string inviteeName
    property string messageText
    property string inviteePin
    property string timestamp
    titleBar: TitleBar { title: qsTr("PAV Invitation") }
    // A long message and many categories pass the screen: it scrolls.
    ScrollView {
        Container {
            objectName: "content"
            Label {
                objectName: "nameLabel"
                textFormat: 1
                textStyle.fontWeight: 2
                text: page.inviteeName
            }
            Label {
                objectName: "pinLabel"
                textFormat: 1
                text: page.inviteePin
                visible: page.inviteePin.length > 0
            }
            Label {
                objectName: "timestampLabel"
                textFormat: 1
                text: page.timestamp
            }
            Label {
                objectName: "messageLabel"
                textFormat: 1
                multiline: true
                text: page.messageText
            }
            DropDown {
                objectName: "category"
                title: qsTr("Category")
                enabled: page.enableActions
            }
        }
    }
    actions: [
        ActionItem {
            objectName: "acceptAction"
            title: qsTr("Accept")
            enabled: page.enableActions
        },
        ActionItem {
            objectName: "ignoreAction"
            title: qsTr("Ignore")
            enabled: page.enableActions
        }
    ]
}
