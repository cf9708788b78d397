import wm.rillwork 1.0

Page {
    objectName: "groupsTabPage"
    actions: [
        ActionItem {
            objectName: "createGroup"
            title: qsTr("Create Group")
            imageSource: "asset:///images/GroupsGeneral/ic_create_group.png"
            actionBarPlacement: 2
        },
        ActionItem {
            objectName: "scanBarcode"
            title: qsTr("Scan to Join")
            imageSource: "asset:///images/QRCode.png"
        },
        ActionItem {
            objectName: "inviteAction"
            title: qsTr("Invite to PAV")
            imageSource: "file:///usr/share/icons/ic_invite_to_pav.png"
        },
        ActionItem {
            objectName: "editShortcut"
            title: qsTr("Edit Profile")
            imageSource: "file:///usr/share/icons/ic_edit.png"
        }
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
