import wm.rillwork 1.0

// A voice note: its header, then the play button beside what it is (how long it plays, its size),
// its description, progress and state.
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
    property string noteLength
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
                    textStyle.fontSize: 90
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
                    objectName: "voiceNoteButton"
                    preferredWidth: 81
                    preferredHeight: 81
                    scalingMethod: 2
                    verticalAlignment: 1
                    rightMargin: 16
                    imageSource: "asset:///images/MainScreen/ConversationPane/voiceNote/play.png"
                }
                Container {
                    verticalAlignment: 1
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                    Label {
                        objectName: "lengthLabel"
                        text: noteLength.length > 0 ? qsTr("Voice note, %1").arg(noteLength) : qsTr("Voice note")
                    }
                    Label {
                        objectName: "percentCompleteLabel"
                        text: percentCompleteLabel
                        textStyle.fontSize: 80
                    }
                }
            }
            Label {
                objectName: "descriptionLabel"
                text: voiceNoteDescription
                visible: descriptionVisible
                multiline: true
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
                textStyle.fontSize: 80
                multiline: true
            }
            // What the note is kept as, for saving it.
            Label {
                objectName: "fileNameLabel"
                text: fileName
                textStyle.fontSize: 80
            }
        }
    }
}
