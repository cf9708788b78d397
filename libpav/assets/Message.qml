import wm.rillwork 1.0

// A message bubble with its header: the bubble draws itself from the root's properties. Incoming
// bubbles keep to the right with the sender's picture on their right, own ones to the left with
// one's picture on their left; the text starts where the run's later bubbles (MessageNoHeader)
// start theirs. The background fills the bubble behind its text.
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
    horizontalAlignment: 3
    leftPadding: isIncoming ? 45 : 15
    rightPadding: isIncoming ? 13 : 43
    ImageView {
        objectName: "background"
        horizontalAlignment: 3
        verticalAlignment: 3
    }
    Container {
        objectName: "messageContainer"
        horizontalAlignment: 3
        leftPadding: messageContainerLeftPadding + 8
        rightPadding: 16
        topPadding: bubbleTopPadding + 8
        bottomPadding: bubbleBottomPadding + 8
        layout: StackLayout { orientation: isIncoming ? 3 : 2 }
        Container {
            objectName: "avatarContainer"
            visible: showHeader
            verticalAlignment: 0
        }
        Container {
            objectName: "textColumn"
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            Container {
                objectName: "header"
                visible: showHeader
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                bottomPadding: 6
                Label {
                    objectName: "contactNameLabel"
                    text: contactName
                    textFormat: 1
                    textStyle.fontWeight: 2
                    textStyle.fontSize: 90
                    verticalAlignment: 1
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                }
                Label {
                    objectName: "timestampLabel"
                    text: timestamp
                    textStyle.fontSize: 80
                    verticalAlignment: 1
                }
            }
            Container {
                objectName: "content"
                horizontalAlignment: 3
            }
            ImageView {
                objectName: "statusIcon"
                horizontalAlignment: 2
            }
        }
    }
}
