import wm.rillwork 1.0

Page {
    objectName: "discoverChannelsPage"
    property int featuredCount: 0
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
        Label { text: qsTr("Featured Channels"); textStyle.fontWeight: 2; leftMargin: 20; topMargin: 12 }
        Label {
            objectName: "noFeaturedLabel"
            text: qsTr("No channels are featured right now.")
            visible: featuredCount === 0
            leftMargin: 20
            topMargin: 8
        }
        ListView {
            objectName: "featuredChannelsListView"
        }
    }
}
