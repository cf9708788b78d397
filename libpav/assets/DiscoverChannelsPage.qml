import wm.rillwork 1.0

Page {
    objectName: "discoverChannelsPage"
    titleBar: TitleBar {
        title: qsTr("Discover Channels")
    }
    Container {
        objectName: "content"
        Container {
            objectName: "topContainer"
            Container {
                objectName: "joinContainer"
                TextField {
                    objectName: "channelUriField"
                    hintText: qsTr("Enter a channel PIN")
                }
                ImageButton {
                    objectName: "joinChannel"
                    enabled: false
                }
            }
        }
        Label { text: qsTr("Featured Channels") }
        ListView {
            objectName: "featuredChannelsListView"
        }
    }
}
