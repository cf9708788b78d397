import wm.rillwork 1.0

// An appointment: header, thumbnail and name, description, size and progress, state.
Container {
    property bool isIncoming: false
    property int progressFromValue: 0
    property int progressToValue: 0
    property int progressValue: 0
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
        horizontalAlignment: 3
        leftPadding: 16
        rightPadding: 16
        topPadding: 12
        bottomPadding: 12
        layout: StackLayout { orientation: isIncoming ? 3 : 2 }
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
                objectName: "appointmentThumbnail"
                preferredWidth: 120
                preferredHeight: 120
                scalingMethod: 2
                imageSource: "asset:///images/file/vcs_160x160.png"
            }
            Label {
                objectName: "fileNameLabel"
                textFormat: 1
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
                objectName: "descriptionLabel"
                textFormat: 1
                multiline: true
            }
            Label {
                objectName: "percentCompleteLabel"
            }
            ProgressIndicator {
                objectName: "progressIndicator"
                horizontalAlignment: 3
            }
            Label {
                objectName: "statusLabel"
                multiline: true
            }
        }
    }
}
