import wm.rillwork 1.0

Sheet {
    objectName: "groupPicker"
    Page {
        titleBar: TitleBar {
            objectName: "titleBar"
            title: qsTr("Select Groups")
            dismissAction: ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
            }
            acceptAction: ActionItem {
                objectName: "inviteAction"
                title: qsTr("Invite")
                enabled: false
            }
        }
        ListView {
            objectName: "all"
            selectionMode: 2
        }
    }
}
