import wm.rillwork 1.0

Page {
    id: page
    objectName: "recentUpdatesPage"
    property bool unknownState: true
    property bool showEmptyContainer: false
    actions: [
        ActionItem { objectName: "inviteAction"; title: qsTr("Invite to PAV"); actionBarPlacement: 2 },
        ActionItem { objectName: "editShortcut"; title: qsTr("Edit Profile") }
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
