import wm.rillwork 1.0

// A sent channel invitation: the text, the channel and whether it was sent or accepted.
Container {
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
            objectName: "inviteStatusMessage"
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
