import wm.rillwork 1.0

// A contact card: header, photo or card icon, name, size and progress, state.
Container {
    property bool isIncoming: false
    property int progressFromValue: 0
    property int progressToValue: 0
    property int progressValue: 0
    property string fileNameLabel
    property string percentCompleteLabel
    property string titleLabel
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
            objectName: "icon"
            imageSource: "asset:///images/file/vcf_160x160.png"
        }
        ProgressIndicator {
            objectName: "progressIndicator"
        }
    }
}
