import wm.rillwork 1.0

// A received channel invitation: the inviter, the text, the channel, join and preview while
// pending, a joined label once accepted, retry after an error.
Container {
    property bool showJoinedLabel: false
    property bool showJoinButtons: false
    property bool showRetryButton: false
    layout: DockLayout {}
    ImageView {
        objectName: "background"
    }
    Container {
        Container {
            objectName: "header"
            Label {
                objectName: "contact"
            }
        }
        Label {
            objectName: "inviteMessageLabel"
            multiline: true
        }
        ImageView {
            objectName: "channelAvatarIcon"
        }
        Label {
            objectName: "channelNameLabel"
        }
        Label {
            objectName: "channelDescriptionLabel"
            multiline: true
        }
        Label {
            objectName: "joinedLabel"
            text: qsTr("Joined")
            visible: showJoinedLabel
        }
        Container {
            objectName: "joinButtons"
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
            Label {
                objectName: "timestamp"
            }
            ImageView {
                objectName: "statusIcon"
            }
        }
    }
}
