import wm.rillwork 1.0

// A message bubble with its header: the bubble draws itself from the root's properties.
Container {
    property bool isIncoming: false
    property int bubbleTopPadding: 0
    property int bubbleBottomPadding: 0
    property int bottomPadding: 0
    property int messageContainerLeftPadding: 0
    property bool showHeader: false
    property string contactName: ""
    property string timestamp: ""
    layout: DockLayout {}
    ImageView {
        objectName: "background"
    }
    Container {
        objectName: "messageContainer"
        leftPadding: messageContainerLeftPadding
        topPadding: bubbleTopPadding
        bottomPadding: bubbleBottomPadding
        Container {
            objectName: "header"
            visible: showHeader
            Container {
                objectName: "avatarContainer"
            }
            Label {
                objectName: "contactNameLabel"
                text: contactName
                textFormat: 1
            }
            Label {
                objectName: "timestampLabel"
                text: timestamp
            }
        }
        Container {
            objectName: "content"
        }
        ImageView {
            objectName: "statusIcon"
        }
    }
}
