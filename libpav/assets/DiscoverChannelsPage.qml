import wm.rillwork 1.0

Page {
    objectName: "discoverChannelsPage"
    property int featuredCount: 0
    property bool featuredLoading: true
    titleBar: TitleBar {
        title: qsTr("Discover Channels")
    }
    Container {
        objectName: "content"
        Container {
            objectName: "topContainer"
            Container {
                objectName: "joinContainer"
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                leftPadding: 20
                rightPadding: 12
                TextField {
                    objectName: "channelUriField"
                    hintText: qsTr("Enter a channel PIN")
                    verticalAlignment: 1
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                }
                // Follows the channel of the PIN typed.
                ImageButton {
                    objectName: "joinChannel"
                    enabled: false
                    defaultImageSource: "asset:///images/Channels/ic_join.png"
                    preferredWidth: 81
                    preferredHeight: 81
                    verticalAlignment: 1
                }
            }
        }
        Label { text: qsTr("Featured Channels"); textStyle.fontWeight: 2; leftMargin: 20; topMargin: 12 }
        Label {
            objectName: "noFeaturedLabel"
            text: qsTr("No channels are featured right now.")
            visible: !featuredLoading && featuredCount === 0
            leftMargin: 20
            topMargin: 8
        }
        ListView {
            objectName: "featuredChannelsListView"
        }
    }
}
