import wm.rillwork 1.0

// A received channel invitation, in a bubble as a received message: the inviter, the text, the
// channel, join and preview while pending, a joined label once accepted, retry after an error.
Container {
    property bool showJoinedLabel: false
    property bool showJoinButtons: false
    property bool showRetryButton: false
    layout: DockLayout {}
    horizontalAlignment: 3
    leftPadding: 45
    rightPadding: 13
    ImageView {
        objectName: "background"
        horizontalAlignment: 3
        verticalAlignment: 3
    }
    Container {
        horizontalAlignment: 3
        leftPadding: 16
        rightPadding: 16
        topPadding: 12
        bottomPadding: 12
        Container {
            objectName: "header"
            horizontalAlignment: 3
            bottomPadding: 6
            Label {
                objectName: "contact"
                textFormat: 1
                textStyle.fontWeight: 2
                textStyle.fontSize: 90
            }
        }
        Label {
            objectName: "inviteMessageLabel"
            textFormat: 1
            multiline: true
        }
        Container {
            horizontalAlignment: 3
            topPadding: 8
            layout: StackLayout { orientation: 2 }
            ImageView {
                objectName: "channelAvatarIcon"
                preferredWidth: 120
                preferredHeight: 120
                scalingMethod: 2
                verticalAlignment: 1
                rightMargin: 16
            }
            Container {
                verticalAlignment: 1
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                Label {
                    objectName: "channelNameLabel"
                    textFormat: 1
                    textStyle.fontWeight: 2
                }
                Label {
                    objectName: "channelDescriptionLabel"
                    textFormat: 1
                    multiline: true
                    textStyle.fontSize: 90
                }
            }
        }
        Label {
            objectName: "joinedLabel"
            text: qsTr("Joined")
            visible: showJoinedLabel
        }
        Container {
            objectName: "joinButtons"
            layout: StackLayout { orientation: 2 }
            visible: showJoinButtons
            Button {
                objectName: "joinButton"
                text: qsTr("Join")
            }
            Button {
                objectName: "previewButton"
                text: qsTr("Preview")
            }
        }
        Button {
            objectName: "retryButton"
            text: qsTr("Retry")
            visible: showRetryButton
        }
        Container {
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            Label {
                objectName: "timestamp"
                textStyle.fontSize: 80
                verticalAlignment: 1
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
            ImageView {
                objectName: "statusIcon"
                verticalAlignment: 1
            }
        }
    }
}
