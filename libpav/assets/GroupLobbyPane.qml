import wm.rillwork 1.0

Page {
    objectName: "groupLobbyPane"
    actions: [
        ActionItem {
            objectName: "startChat"
            title: qsTr("Start Chat")
            imageSource: "file:///usr/share/icons/ic_start_pav_chat.png"
            actionBarPlacement: 2
        },
        ActionItem {
            objectName: "addPicture"
            title: qsTr("Add Picture")
            imageSource: "asset:///images/Channels/ic_attach_picture.png"
        },
        ActionItem {
            objectName: "addList"
            title: qsTr("Add List")
            imageSource: "asset:///images/GroupLobbyPage/ic_add_list.png"
        },
        ActionItem {
            objectName: "addEvent"
            title: qsTr("Add Event")
            imageSource: "asset:///images/GroupLobbyPage/ic_add_event.png"
        },
        ActionItem {
            objectName: "viewGroupProfile"
            title: qsTr("Group Profile")
            imageSource: "asset:///images/GroupLobbyPage/ic_group_profile.png"
        },
        ActionItem {
            objectName: "openGroupSettings"
            title: qsTr("Group Settings")
            imageSource: "asset:///images/GroupLobbyPage/ic_group_settings.png"
        },
        DeleteActionItem {
            objectName: "leaveGroup"
            title: qsTr("Leave Group")
            imageSource: "asset:///images/GroupsGeneral/ic_chat_leave.png"
        }
    ]
    // The group's banner on top, its tiles below it.
    Container {
        objectName: "lobbyContainer"
        Container { objectName: "container" }
        Container { objectName: "liveTileContainer" }
        attachedObjects: [
            Shortcut { objectName: "chatShortcut"; key: "C" }
        ]
    }
}
