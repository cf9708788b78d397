import wm.rillwork 1.0

// A contact card: header, then the photo or card icon beside the card's name and size, progress,
// state.
Container {
    property bool isIncoming: false
    property int progressFromValue: 0
    property int progressToValue: 0
    property int progressValue: 0
    property string fileNameLabel
    property string percentCompleteLabel
    property string titleLabel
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
                bottomPadding: 6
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
            Container {
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                ImageView {
                    objectName: "icon"
                    preferredWidth: 120
                    preferredHeight: 120
                    scalingMethod: 2
                    verticalAlignment: 1
                    rightMargin: 16
                    imageSource: "asset:///images/file/vcf_160x160.png"
                }
                Container {
                    verticalAlignment: 1
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                    Label {
                        objectName: "fileNameLabel"
                        text: fileNameLabel
                        textFormat: 1
                    }
                    Label {
                        objectName: "percentCompleteLabel"
                        text: percentCompleteLabel
                        textStyle.fontSize: 80
                    }
                }
            }
            ProgressIndicator {
                objectName: "progressIndicator"
                horizontalAlignment: 3
                fromValue: progressFromValue
                toValue: progressToValue
                value: progressValue
            }
            Label {
                objectName: "titleLabel"
                text: titleLabel
                multiline: true
            }
        }
    }
}
