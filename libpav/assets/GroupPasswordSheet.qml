import wm.rillwork 1.0

Sheet {
    id: passwordSheet
    objectName: "groupPasswordSheet"
    Page {
        titleBar: TitleBar {
            objectName: "titleBar"
            title: qsTr("Password")
            dismissAction: ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
                onTriggered: passwordSheet.close()
            }
        }
        actions: [
            ActionItem {
                objectName: "sendAction"
                title: qsTr("Enter")
            }
        ]
        Container {
            objectName: "root"
            Label { objectName: "passwordLabel" }
            Container { objectName: "passwordContainer" }
            Label { objectName: "confirmPasswordLabel" }
            Container { objectName: "confirmPwdContainer" }
            Label {
                objectName: "aboutPasswordLabel"
                multiline: true
                text: qsTr("Members who know this password can make themselves administrators of the group.")
            }
        }
    }
}
