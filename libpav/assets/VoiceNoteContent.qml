import wm.rillwork 1.0

// A voice note: header, the play button, name, description, size and progress, state.
Container {
    property bool isIncoming: false
    property int progressFromValue: 0
    property int progressToValue: 0
    property int progressValue: 0
    property bool pregressVisible: false
    property string percentCompleteLabel
    property string voiceNoteDescription
    property bool descriptionVisible: false
    property string fileName
    property string status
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
            objectName: "voiceNoteButton"
            preferredWidth: 120
            preferredHeight: 120
            scalingMethod: 2
            imageSource: "asset:///images/file/music_160x160.png"
        }
        Label {
            objectName: "fileNameLabel"
            text: fileName
        }
        Label {
            objectName: "descriptionLabel"
            text: voiceNoteDescription
            visible: descriptionVisible
            multiline: true
        }
        Label {
            objectName: "percentCompleteLabel"
            text: percentCompleteLabel
        }
        ProgressIndicator {
            objectName: "progressIndicator"
            horizontalAlignment: 3
            fromValue: progressFromValue
            toValue: progressToValue
            value: progressValue
            visible: pregressVisible
        }
        Label {
            objectName: "statusLabel"
            text: status
            multiline: true
        }
    }
}
