import wm.rillwork 1.0

// What an administrator is, and Close where a dialog's main button goes (as InformationDialog's).
Dialog {
    objectName: "groupAboutAdminDialog"
    Container {
        Label {
            textFormat: 1
            text: qsTr("Group Administrators")
            textStyle.fontWeight: 2
        }
        Label {
            multiline: true
            textFormat: 1
            text: qsTr("Administrators can change the group's settings, remove members and make other members administrators.")
        }
        Container {
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            Container {
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
            Button {
                objectName: "closeButton"
                text: qsTr("Close")
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
}
