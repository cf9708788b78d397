import wm.rillwork 1.0

// A received picture: header, thumbnail with name and description, progress and state, and the
// buttons of an offered or running transfer.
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
                }
                Label {
                    objectName: "timestamp"
                    textStyle.fontSize: 80
                    verticalAlignment: 1
                }
            }
            ImageView {
                objectName: "pictureThumbnail"
                preferredWidth: 320
                preferredHeight: 240
                scalingMethod: 2
            }
            Label {
                objectName: "pictureName"
            }
            // A dashed line over the description, across the bubble.
            ImageView {
                objectName: "dashedLineImage"
                imageSource: "asset:///images/Bubble/dashed_line.png"
                scalingMethod: 1
                horizontalAlignment: 3
                preferredHeight: 2
                topMargin: 6
                bottomMargin: 6
            }
            Label {
                objectName: "pictureDescription"
                multiline: true
            }
            Label {
                objectName: "pictureTransferRatio"
            }
            ProgressIndicator {
                objectName: "pictureTransferProgressIndicator"
                horizontalAlignment: 3
                visible: false
            }
            Label {
                objectName: "pictureTransferStatusMessage"
                multiline: true
            }
            Container {
                objectName: "acceptDeclineContainer"
                layout: StackLayout { orientation: 2 }
                visible: false
                Button {
                    objectName: "acceptButton"
                }
                Button {
                    objectName: "declineButton"
                    // The choice beside Accept, not the main one.
                    appearance: 2
                }
            }
            Button {
                objectName: "cancelButton"
                visible: false
            }
        }
    }
}
