import wm.rillwork 1.0

Container {
    objectName: "setupComplete"
    Label { text: qsTr("Setup complete") }
    Button {
        objectName: "Continue"
        text: qsTr("Continue")
    }
}
