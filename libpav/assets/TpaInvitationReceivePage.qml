import wm.rillwork 1.0

Page {
    id: page
    objectName: "tpaInvitationReceivePage"
    property string appName
    property string inviteeName
    property string messageText
    property string timestamp
    property bool isAvailableInBazaarly: false
    titleBar: TitleBar {
        objectName: "titleBar"
        // As its row on the Invites tab is titled: the application's name.
        title: page.appName ? page.appName : qsTr("Invitation")
    }
    Container {
        objectName: "content"
        // The applications' own icon once it has come; until then the default one.
        ImageView {
            objectName: "appIcon"
            imageSource: "asset:///images/defaultTpaIcon.png"
            preferredWidth: 96
            preferredHeight: 96
        }
        Label {
            objectName: "appNameLabel"
            textFormat: 1
            text: page.appName
        }
        Label {
            objectName: "messageLabel"
            textFormat: 1
            multiline: true
            text: page.messageText
        }
        Label {
            objectName: "timestampLabel"
            textFormat: 1
            text: page.timestamp
        }
        Label {
            objectName: "unavailableLabel"
            textFormat: 1
            visible: !page.isAvailableInBazaarly
            text: qsTr("This application is not available in the store.")
        }
    }
    actions: [
        ActionItem {
            objectName: "downloadAction"
            title: qsTr("Download")
            enabled: page.isAvailableInBazaarly
        },
        ActionItem {
            objectName: "ignoreAction"
            title: qsTr("Ignore")
        }
    ]
}
