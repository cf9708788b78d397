import wm.rillwork 1.0

Dialog {
    objectName: "groupAboutAdminDialog"
    Container {
        Label {
            textFormat: 1
            text: qsTr("Group Administrators")
        }
        Label {
            multiline: true
            textFormat: 1
            text: qsTr("Administrators can change the group's settings, remove members and make other members administrators.")
        }
        Button {
            objectName: "closeButton"
            text: qsTr("Close")
        }
    }
}
