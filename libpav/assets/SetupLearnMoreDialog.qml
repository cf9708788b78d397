import wm.rillwork 1.0

Dialog {
    objectName: "setupLearnMoreDialog"
    Container {
        Label {
            text: qsTr("How restoring your PAV information works.")
            multiline: true
        }
        Button {
            objectName: "closeButton"
            text: qsTr("Close")
        }
    }
}
