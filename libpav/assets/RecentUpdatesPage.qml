import wm.rillwork 1.0

Page {
    id: page
    objectName: "recentUpdatesPage"
    property bool unknownState: true
    property bool showEmptyContainer: false
    actions: [
        ActionItem {
            objectName: "inviteAction"
            title: qsTr("Invite to PAV")
            imageSource: "file:///usr/share/icons/ic_invite_to_pav.png"
            actionBarPlacement: 2
        },
        ActionItem {
            objectName: "editShortcut"
            title: qsTr("Edit Profile")
            imageSource: "file:///usr/share/icons/ic_edit.png"
        }
    ]
    Container {
        objectName: "contentContainer"
        DropDown {
            objectName: "dropDown"
            title: qsTr("Show")
        }
        ListView {
            objectName: "listView"
        }
        Container {
            objectName: "emptyContainer"
            visible: page.showEmptyContainer
            Label {
                objectName: "emptyLabel"
                text: qsTr("No updates")
            }
        }
    }
}
