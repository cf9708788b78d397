import wm.rillwork 1.0

// A received file: header, icon and name, description, size and progress, state, and the buttons
// of an offered or running transfer.
Container {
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
        layout: StackLayout { orientation: 3 }
        // The sender's picture, as a text bubble shows it beside its text.
        Container {
            objectName: "avatarContainer"
        }
        Container {
            horizontalAlignment: 3
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            Container {
                objectName: "header"
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                Label {
                    objectName: "contact"
                    textStyle.fontWeight: 2
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                    textFormat: 1
                }
                Label {
                    objectName: "timestamp"
                    textStyle.fontSize: 80
                    verticalAlignment: 1
                }
            }
            ImageView {
                objectName: "fileTransferIcon"
                preferredWidth: 120
                preferredHeight: 120
                scalingMethod: 2
                imageSource: "asset:///images/file/generic_160x160.png"
            }
            Label {
                objectName: "fileNameLabel"
                textFormat: 1
            }
            Container {
                objectName: "descriptionContainer"
                visible: false
                Label {
                    objectName: "descriptionLabel"
                    textFormat: 1
                    multiline: true
                }
            }
            Label {
                objectName: "percentCompleteLabel"
            }
            ProgressIndicator {
                objectName: "progressIndicator"
                horizontalAlignment: 3
                visible: false
            }
            Label {
                objectName: "titleLabel"
                multiline: true
            }
            Container {
                objectName: "acceptDeclineContainer"
                layout: StackLayout { orientation: 2 }
                visible: false
                Button {
                    objectName: "acceptButton"
                    text: qsTr("Accept")
                }
                Button {
                    objectName: "declineButton"
                    // The choice beside Accept, not the main one.
                    appearance: 2
                    text: qsTr("Decline")
                }
            }
            Button {
                objectName: "cancelButton"
                text: qsTr("Cancel")
                visible: false
            }
        }
    }
}
