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
    // The application beside its icon, when the invitation came, then what the sender says.
    Container {
        objectName: "content"
        leftPadding: 20
        rightPadding: 20
        topPadding: 16
        Container {
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            // The applications' own icon once it has come; until then the default one.
            ImageView {
                objectName: "appIcon"
                imageSource: "asset:///images/defaultTpaIcon.png"
                preferredWidth: 96
                preferredHeight: 96
                rightMargin: 16
            }
            Container {
                verticalAlignment: 1
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                Label {
                    objectName: "appNameLabel"
                    textFormat: 1
                    textStyle.fontWeight: 2
                    text: page.appName
                }
                Label {
                    objectName: "timestampLabel"
                    textFormat: 1
                    textStyle.fontSize: 80
                    text: page.timestamp
                }
            }
        }
        Label {
            objectName: "messageLabel"
            textFormat: 1
            multiline: true
            topMargin: 16
            text: page.messageText
        }
        Label {
            objectName: "unavailableLabel"
            textFormat: 1
            multiline: true
            topMargin: 8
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
