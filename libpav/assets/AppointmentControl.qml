import wm.rillwork 1.0

// An appointment: header, thumbnail and name, description, size and progress, state.
Container {
    property bool isIncoming: false
    property int progressFromValue: 0
    property int progressToValue: 0
    property int progressValue: 0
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
            objectName: "appointmentThumbnail"
            imageSource: "asset:///images/file/vcs_160x160.png"
        }
        Label {
            objectName: "fileNameLabel"
            textFormat: 1
        }
        ImageView {
            objectName: "dashedLineImage"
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
        }
        Label {
            objectName: "statusLabel"
            multiline: true
        }
    }
}
