import wm.rillwork 1.0

Page {
    objectName: "groupsTabPage"
    actions: [
        ActionItem { objectName: "createGroup"; title: qsTr("Create Group"); actionBarPlacement: 2 },
        ActionItem { objectName: "scanBarcode"; title: qsTr("Scan to Join") },
        ActionItem { objectName: "inviteAction"; title: qsTr("Invite to PAV") },
        ActionItem { objectName: "editShortcut"; title: qsTr("Edit Profile") }
    ]
    Container {
        objectName: "contentContainer"
        Container {
            objectName: "listContainer"
            visible: false
            ListView { objectName: "all" }
        }
        Container {
            objectName: "noGroupsContainer"
            visible: false
            Label { objectName: "noGroupsLabel"; text: qsTr("No groups yet") }
        }
    }
}
