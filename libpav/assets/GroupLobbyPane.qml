import wm.rillwork 1.0

Page {
    objectName: "groupLobbyPane"
    actions: [
        ActionItem { objectName: "startChat"; title: qsTr("Start Chat"); actionBarPlacement: 2 },
        ActionItem { objectName: "addPicture"; title: qsTr("Add Picture") },
        ActionItem { objectName: "addList"; title: qsTr("Add List") },
        ActionItem { objectName: "addEvent"; title: qsTr("Add Event") },
        ActionItem { objectName: "viewGroupProfile"; title: qsTr("Group Profile") },
        ActionItem { objectName: "openGroupSettings"; title: qsTr("Group Settings") },
        DeleteActionItem { objectName: "leaveGroup"; title: qsTr("Leave Group") }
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
