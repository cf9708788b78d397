import wm.rillwork 1.0

Container {
    objectName: "setupWmidVerificationInProgress"
    property bool showTip: false
    Label {
        objectName: "heading"
        text: qsTr("Verifying your Wintermoss ID")
        textStyle.fontWeight: 2
        textStyle.fontSize: 110
    }
    Label {
        text: qsTr("PAV is checking your Wintermoss ID with the server. Please wait.")
        multiline: true
    }
    Label {
        text: qsTr("Tip: you can start video chats from a chat.")
        multiline: true
        visible: showTip
    }
}
