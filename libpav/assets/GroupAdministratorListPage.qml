import wm.rillwork 1.0

Page {
    objectName: "groupAdministratorListPage"
    titleBar: TitleBar { title: qsTr("Administrators") }
    actions: [
        ActionItem {
            objectName: "inviteAction"
            title: qsTr("Add")
        }
    ]
    Container {
        ListView { objectName: "adminList" }
    }
}
