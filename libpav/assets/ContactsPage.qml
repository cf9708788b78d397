import wm.rillwork 1.0

Page {
    id: page
    objectName: "contactsPage"
    property bool unknownState: true
    property bool showEmptyContainer: false
    property string categoryName
    // Why the list shows no contact, when it shows none.
    property string emptyListText
    actions: [
        ActionItem {
            objectName: "inviteAction"
            title: qsTr("Invite to PAV")
            imageSource: "file:///usr/share/icons/ic_invite_to_pav.png"
            actionBarPlacement: 2
        },
        ActionItem {
            objectName: "chatAction"
            title: qsTr("Start Chat")
            imageSource: "file:///usr/share/icons/ic_start_pav_chat.png"
            actionBarPlacement: 2
        },
        ActionItem {
            objectName: "multiChatAction"
            title: qsTr("Start Multiperson Chat")
            imageSource: "asset:///images/MainScreen/overflow/multichat.png"
        },
        ActionItem {
            objectName: "broadcastAction"
            title: qsTr("Broadcast Message")
            imageSource: "asset:///images/MainScreen/overflow/broadcast.png"
        },
        ActionItem {
            objectName: "newCategoryAction"
            title: qsTr("New Category")
            imageSource: "asset:///images/MainScreen/overflow/ic_new_category.png"
        },
        ActionItem {
            objectName: "editShortcut"
            title: qsTr("Edit Profile")
            imageSource: "file:///usr/share/icons/ic_edit.png"
        }
    ]
    Container {
        objectName: "content"
        attachedObjects: [
            ActionItem {
                objectName: "renameCategory"
                title: qsTr("Rename Category")
                imageSource: "asset:///images/MainScreen/overflow/ic_rename_category.png"
            },
            ActionItem {
                objectName: "moveToCategory"
                title: qsTr("Move Contacts")
                imageSource: "asset:///images/MainScreen/overflow/overflow_change_category.png"
            },
            DeleteActionItem {
                objectName: "delCategory"
                title: qsTr("Delete Category")
                imageSource: "asset:///images/bin.png"
            }
        ]
        // What heads the contacts scrolls with them: an open drop-down of many categories, a long
        // search, stay in reach.
        ListView {
            objectName: "listView"
            leadingVisual: Container {
                objectName: "contactsHead"
                DropDown {
                    objectName: "dropDown"
                    title: qsTr("Show")
                    Option { text: qsTr("All Contacts"); value: "OPTION_ALL"; selected: true }
                    Option { text: qsTr("Recently Updated"); value: "OPTION_RECENTLY_UPDATED" }
                    Option { text: qsTr("Recently Added"); value: "OPTION_RECENTLY_ADDED" }
                    Option { text: qsTr("Available"); value: "OPTION_AVAILABLE" }
                }
                TextField { objectName: "searchField"; hintText: qsTr("Search") }
                // The heading of a chosen category's contacts; none over the other views.
                Label {
                    objectName: "categoryNameLabel"
                    text: page.categoryName
                    visible: page.categoryName.length > 0
                    textStyle.fontWeight: 2
                    leftMargin: 20
                    topMargin: 8
                    bottomMargin: 8
                }
                // Above the list it speaks of, where the rows would start.
                Label {
                    objectName: "emptyListLabel"
                    text: page.emptyListText
                    multiline: true
                    horizontalAlignment: 1
                    textStyle.textAlign: 1
                    topMargin: 40
                    leftMargin: 40
                    rightMargin: 40
                    visible: !page.unknownState && !page.showEmptyContainer && page.emptyListText.length > 0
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
            multiSelectHandler {
                actions: [
                    ActionItem {
                        objectName: "startChatMultiContacts"
                        title: qsTr("Start Chat")
                        imageSource: "file:///usr/share/icons/ic_start_pav_chat.png"
                    },
                    ActionItem {
                        objectName: "sendBroadcastMultiContacts"
                        title: qsTr("Broadcast Message")
                        imageSource: "asset:///images/MainScreen/overflow/broadcast.png"
                    },
                    ActionItem {
                        objectName: "changeCategoriesMultiContacts"
                        title: qsTr("Change Category")
                        imageSource: "asset:///images/MainScreen/overflow/overflow_change_category.png"
                    },
                    DeleteActionItem {
                        objectName: "deleteMultiContacts"
                        title: qsTr("Delete")
                        imageSource: "asset:///images/bin.png"
                    }
                ]
            }
        }
    }
}
