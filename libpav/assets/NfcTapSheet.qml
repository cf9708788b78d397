import wm.rillwork 1.0

Container {
    objectName: "nfcTapContainer"
    Label { text: qsTr("Tap the back of your device to the other device") }
}
