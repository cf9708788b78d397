import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "groupAddNewChatSheet"
    property bool rightButtonEnabled: false
    Container {
        objectName: "root"
        Label {
            objectName: "titleLabel"
            text: qsTr("New Chat")
        }
        Container { objectName: "chatTitleContainer" }
        Container {
            objectName: "buttons"
            Button {
                objectName: "cancelButton"
                text: qsTr("Cancel")
                onClicked: dialog.close()
            }
            Button {
                objectName: "actionButton"
                text: qsTr("Start")
                enabled: dialog.rightButtonEnabled
            }
        }
    }
}
