import wm.rillwork 1.0

// A contact card: header, photo or card icon, file name, size and progress, state.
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
            objectName: "icon"
            preferredWidth: 120
            preferredHeight: 120
            scalingMethod: 2
            imageSource: "asset:///images/file/vcf_160x160.png"
        }
        // The card's file and size, and where it stands.
        Label {
            objectName: "fileNameLabel"
            text: fileNameLabel
        }
        Label {
            objectName: "percentCompleteLabel"
            text: percentCompleteLabel
            textStyle.fontSize: 80
        }
        ProgressIndicator {
            objectName: "progressIndicator"
            horizontalAlignment: 3
        }
        Label {
            objectName: "titleLabel"
            text: titleLabel
            textStyle.fontSize: 80
            multiline: true
        }
    }
}
