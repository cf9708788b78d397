import wm.rillwork 1.0

Page {
    objectName: "setupIncompleteCard"
    Container {
        objectName: "root"
        Label {
            objectName: "messageLabel"
            multiline: true
        }
        Button {
            objectName: "Exit"
            text: qsTr("Exit")
        }
        Button {
            objectName: "Continue"
            text: qsTr("Continue")
        }
    }
}
