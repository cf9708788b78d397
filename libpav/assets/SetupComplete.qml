import wm.rillwork 1.0

Container {
    objectName: "setupComplete"
    Label {
        objectName: "heading"
        text: qsTr("Setup complete")
        textStyle.fontWeight: 2
        textStyle.fontSize: 110
    }
    Label {
        text: qsTr("PAV is ready. Continue to open your chats and contacts.")
        multiline: true
    }
    Button {
        objectName: "Continue"
        text: qsTr("Continue")
        horizontalAlignment: 3
    }
}
