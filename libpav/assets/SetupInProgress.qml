import wm.rillwork 1.0

Container {
    objectName: "setupInProgress"
    property string progressMessageText
    property bool showTip: false
    Label {
        objectName: "heading"
        text: qsTr("Setting Up PAV")
        textStyle.fontWeight: 2
        textStyle.fontSize: 110
    }
    Label {
        objectName: "progressMessage"
        text: progressMessageText
        multiline: true
    }
    Label {
        text: qsTr("This can take a few minutes. Keep PAV open until it is done.")
        multiline: true
    }
    Label {
        text: qsTr("Tip: you can start video chats from a chat.")
        multiline: true
        visible: showTip
    }
    Label {
        text: qsTr("Exit leaves the set-up; it starts again when PAV opens.")
        multiline: true
    }
    Button {
        objectName: "Exit"
        text: qsTr("Exit")
        horizontalAlignment: 3
    }
}
