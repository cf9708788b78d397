import wm.rillwork 1.0

Page {
    id: page
    objectName: "contactsPage"
    property bool unknownState: true
    property bool showEmptyContainer: false
    property string categoryName
    actions: [
        ActionItem { objectName: "inviteAction"; title: qsTr("Invite to PAV"); actionBarPlacement: 2 },
        ActionItem { objectName: "chatAction"; title: qsTr("Start Chat"); actionBarPlacement: 2 },
        ActionItem { objectName: "multiChatAction"; title: qsTr("Start Multiperson Chat") },
        ActionItem { objectName: "broadcastAction"; title: qsTr("Broadcast Message") },
        ActionItem { objectName: "newCategoryAction"; title: qsTr("New Category") },
        ActionItem { objectName: "editShortcut"; title: qsTr("Edit Profile") }
    ]
    Container {
        objectName: "content"
        attachedObjects: [
            ActionItem { objectName: "renameCategory"; title: qsTr("Rename Category") },
            ActionItem { objectName: "moveToCategory"; title: qsTr("Move Contacts") },
            DeleteActionItem { objectName: "delCategory"; title: qsTr("Delete Category") }
        ]
        DropDown {
            objectName: "dropDown"
            title: qsTr("Show")
            Option { text: qsTr("All Contacts"); value: "OPTION_ALL"; selected: true }
            Option { text: qsTr("Recently Updated"); value: "OPTION_RECENTLY_UPDATED" }
            Option { text: qsTr("Recently Added"); value: "OPTION_RECENTLY_ADDED" }
            Option { text: qsTr("Available"); value: "OPTION_AVAILABLE" }
        }
        TextField { objectName: "searchField"; hintText: qsTr("Search") }
        Label {
            objectName: "categoryNameLabel"
            text: page.categoryName
        }
        ListView {
            objectName: "listView"
            visible: !page.unknownState && !page.showEmptyContainer
            multiSelectHandler {
                actions: [
                    ActionItem { objectName: "startChatMultiContacts"; title: qsTr("Start Chat") },
                    ActionItem { objectName: "sendBroadcastMultiContacts"; title: qsTr("Broadcast Message") },
                    ActionItem { objectName: "changeCategoriesMultiContacts"; title: qsTr("Change Category") },
                    DeleteActionItem { objectName: "deleteMultiContacts"; title: qsTr("Delete") }
                ]
            }
        }
        Container {
            objectName: "emptyContainer"
            visible: page.showEmptyContainer
            Label { text: qsTr("Invite your friends to start chatting.") }
        }
        Label {
            objectName: "loadingLabel"
            text: qsTr("Loading contacts...")
            visible: page.unknownState
        }
    }
}
