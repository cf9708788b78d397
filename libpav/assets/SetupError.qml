import wm.rillwork 1.0

Container {
    objectName: "setupError"
    Label { objectName: "title" }
    Label {
        objectName: "error"
        multiline: true
    }
    Label {
        objectName: "errorDescription"
        multiline: true
    }
    Button {
        objectName: "retry"
        text: qsTr("Retry")
    }
    Button {
        objectName: "exit"
        text: qsTr("Exit")
    }
}
