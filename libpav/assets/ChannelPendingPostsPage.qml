import wm.rillwork 1.0

Page {
    id: page
    objectName: "channelPendingPostsPage"
    property int numPendingPost: 0
    property bool postInProgress: false
    titleBar: TitleBar { title: qsTr("Pending Posts") }
    Container {
        objectName: "root"
        Label {
            objectName: "progressLabel"
            text: qsTr("Sending...")
            visible: page.postInProgress
        }
        ListView { objectName: "listView" }
    }
    actions: [
        ActionItem {
            objectName: "retryPendingPosts"
            title: qsTr("Retry")
            enabled: page.numPendingPost > 0
        },
        ActionItem {
            objectName: "cancelPendingPosts"
            title: qsTr("Cancel")
            enabled: page.numPendingPost > 0
        }
    ]
}
