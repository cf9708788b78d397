import wm.rillwork 1.0

Page {
    id: page
    objectName: "channelPage"
    property bool unknownState: true
    property bool showEmptyContainer: false
    actions: [
        ActionItem {
            objectName: "discoverChannelsAction"
            title: qsTr("Discover Channels")
            imageSource: "asset:///images/MainScreen/NavigationBar/ic_pavchannels.png"
            actionBarPlacement: 2
        },
        ActionItem {
            objectName: "createChannelAction"
            title: qsTr("Create Channel")
            imageSource: "asset:///images/ic_add.png"
            actionBarPlacement: 2
        },
        ActionItem {
            objectName: "editChannelOwnerProfile"
            title: qsTr("Channel Owner Profile")
            imageSource: "asset:///images/ic_profile_pav.png"
        }
    ]
    Container {
        objectName: "stackContainer"
        ListView {
            objectName: "listView"
            visible: !page.unknownState && !page.showEmptyContainer
        }
        Container {
            objectName: "emptyContainer"
            visible: page.showEmptyContainer
            Label { text: qsTr("Follow a channel: enter its PIN") }
            TextField { objectName: "channelUriField"; hintText: qsTr("Channel PIN") }
            Button { objectName: "joinChannel"; text: qsTr("Join"); enabled: false }
        }
        Label {
            objectName: "loadingLabel"
            text: qsTr("Loading channels...")
            visible: page.unknownState
        }
    }
}
