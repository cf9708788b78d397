import wm.rillwork 1.0

Container {
    objectName: "setupError"
    Label {
        objectName: "title"
        textStyle.fontWeight: 2
        textStyle.fontSize: 110
    }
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
