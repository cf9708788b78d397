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
    ImageView {
        objectName: "background"
    }
    Container {
        Container {
            objectName: "header"
            Label {
                objectName: "contact"
                textFormat: 1
            }
            Label {
                objectName: "timestamp"
            }
        }
        ImageView {
            objectName: "voiceNoteButton"
            imageSource: "asset:///images/file/music_160x160.png"
        }
    }
}
