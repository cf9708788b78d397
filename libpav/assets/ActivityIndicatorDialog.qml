import wm.rillwork 1.0

Dialog {
    objectName: "activityIndicatorDialog"
    property string labelText
    onOpened: indicator.start()
    onClosed: indicator.stop()
    Container {
        objectName: "root"
        ActivityIndicator {
            id: indicator
            objectName: "activityIndicator"
        }
        Label {
            objectName: "activityLabel"
            textFormat: 1
            multiline: true
            text: labelText
        }
    }
}
