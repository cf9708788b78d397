import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "securityQuestionDialog"
    property string question
    property bool rightButtonEnabled: false
    Container {
        objectName: "root"
        Label {
            textFormat: 1
            text: qsTr("Security Question")
            textStyle.fontWeight: 2
        }
        Label {
            objectName: "questionLabel"
            textFormat: 1
            multiline: true
            text: dialog.question
        }
        Container { objectName: "answerContainer" }
        Container {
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
                text: qsTr("OK")
                enabled: dialog.rightButtonEnabled
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
}
