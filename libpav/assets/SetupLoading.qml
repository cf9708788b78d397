import wm.rillwork 1.0

Container {
    objectName: "setupLoading"
    Label {
        objectName: "heading"
        text: qsTr("Starting PAV")
        textStyle.fontWeight: 2
        textStyle.fontSize: 110
    }
    Label {
        text: qsTr("Please wait while PAV gets your account ready.")
        multiline: true
    }
    ActivityIndicator { objectName: "indicator" }
}
