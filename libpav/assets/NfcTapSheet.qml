import wm.rillwork 1.0

Container {
    objectName: "nfcTapSheet"
    Label { text: qsTr("Tap the back of your device to the other device.") }
}
