import wm.rillwork 1.0

Container {
    objectName: "setupInProgress"
    property string progressMessageText
    property bool showTip: false
    Label { text: progressMessageText }
    Label {
        text: qsTr("Tip: you can start video chats from a chat.")
        visible: showTip
    }
}
