import wm.rillwork 1.0

Container {
    objectName: "nfcTapSheet"
    Label {
        objectName: "nfcTapHint"
        multiline: true
        text: qsTr("Tap the back of your device against the other device")
    }
}
