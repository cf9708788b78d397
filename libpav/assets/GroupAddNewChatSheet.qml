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
            textStyle.fontWeight: 2
        }
        Container { objectName: "chatTitleContainer" }
        // Side by side, Start the one the dialog is for.
        Container {
            objectName: "buttons"
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            Button {
                objectName: "cancelButton"
                text: qsTr("Cancel")
                onClicked: dialog.close()
                appearance: 2
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
            Button {
                objectName: "actionButton"
                text: qsTr("Start")
                enabled: dialog.rightButtonEnabled
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
}
