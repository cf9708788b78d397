import wm.rillwork 1.0
import pav 1.0

Container {
    property bool showEmoticonButton: true
    signal showVkb(bool show)
    Container {
        layout: StackLayout { orientation: 2 }
        ImageButton {
            objectName: "emoticonButton"
            onClicked: showVkb(!showEmoticonButton)
        }
        SmartTextArea { objectName: "input"; hintText: qsTr("Write a message") }
        ImageButton { objectName: "attachButton" }
    }
    Container {
        objectName: "emoticons"
        visible: false
    }
    Container {
        objectName: "fileTransferContainer"
        visible: false
        layout: StackLayout { orientation: 2 }
        ImageView { objectName: "fileTransferIcon" }
        Label { objectName: "filename" }
        Label { objectName: "filesize" }
        ImageButton { objectName: "cancelFileTransfer" }
    }
}
