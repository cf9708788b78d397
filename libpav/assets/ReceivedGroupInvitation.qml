import wm.rillwork 1.0

Page {
    objectName: "receivedGroupInvitation"
    titleBar: TitleBar {
        objectName: "titleBar"
    }
    // Who invites beside their picture, then what they say and where the answer stands; a long
    // message passes the screen, so it scrolls.
    ScrollView {
        Container {
            objectName: "content"
            leftPadding: 20
            rightPadding: 20
            topPadding: 16
            Container {
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                ImageView {
                    objectName: "avatar"
                    imageSource: "asset:///images/defaultAvatar.png"
                    preferredWidth: 96
                    preferredHeight: 96
                    scalingMethod: 1
                    rightMargin: 16
                }
                Container {
                    verticalAlignment: 1
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                    Label {
                        objectName: "invitorName"
                        textFormat: 1
                        textStyle.fontWeight: 2
                    }
                    Label {
                        objectName: "invitorPin"
                        textFormat: 1
                        textStyle.fontSize: 80
                    }
                    Label {
                        objectName: "dateReceived"
                        textFormat: 1
                        textStyle.fontSize: 80
                    }
                }
            }
            Label {
                objectName: "invitationMessage"
                multiline: true
                textFormat: 1
                topMargin: 16
            }
            Label {
                objectName: "invitationStatus"
                visible: false
                multiline: true
                textFormat: 1
                topMargin: 8
            }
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
