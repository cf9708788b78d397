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
            objectName: "exitButton"
            text: qsTr("Exit")
        }
        Button {
            objectName: "continueButton"
            text: qsTr("Continue")
        }
    }
}
