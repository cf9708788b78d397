import wm.rillwork 1.0

Page {
    objectName: "receivedGroupInvitation"
    titleBar: TitleBar {
        objectName: "titleBar"
    }
    Container {
        objectName: "content"
        ImageView {
            objectName: "avatar"
            imageSource: "asset:///images/defaultAvatar.png"
        }
        Label {
            objectName: "invitorName"
            textFormat: 1
        }
        Label {
            objectName: "invitorPin"
            textFormat: 1
        }
        Label {
            objectName: "dateReceived"
            textFormat: 1
        }
        Label {
            objectName: "invitationMessage"
            multiline: true
            textFormat: 1
        }
        Label {
            objectName: "invitationStatus"
            visible: false
            multiline: true
            textFormat: 1
        }
    }
    actions: [
        ActionItem {
            objectName: "acceptAction"
            title: qsTr("Accept")
            enabled: false
        },
        ActionItem {
            objectName: "ignoreAction"
            title: qsTr("Ignore")
            enabled: false
        }
    ]
}
