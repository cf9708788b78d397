import wm.rillwork 1.0

Container {
    objectName: "setupWmidVerificationInProgress"
    property bool showTip: false
    Label { text: qsTr("Verifying your Wintermoss ID") }
}
