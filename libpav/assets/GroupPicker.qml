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
        Container {
            // Said instead of an empty list.
            Label {
                objectName: "noGroupLabel"
                visible: false
                text: qsTr("No group to invite to. This contact is already a member of every group you can invite into.")
                multiline: true
                leftMargin: 20
                rightMargin: 20
                topMargin: 20
            }
            ListView {
                objectName: "all"
                selectionMode: 2
            }
        }
    }
}
