import wm.rillwork 1.0

Page {
    id: page
    objectName: "channelPendingPostsPage"
    property int numPendingPost: 0
    property bool postInProgress: false
    property int numFailedPosts: 0
    titleBar: TitleBar { title: qsTr("Pending Posts") }
    // Each post says whether it is on its way or why it failed.
    Container {
        objectName: "root"
        Label {
            objectName: "noPendingLabel"
            text: qsTr("No posts are waiting to be sent.")
            visible: page.numPendingPost === 0
            multiline: true
            leftMargin: 20
            rightMargin: 20
            topMargin: 20
        }
        ListView { objectName: "listView" }
    }
    actions: [
        ActionItem {
            objectName: "retryPendingPosts"
            title: qsTr("Retry Failed")
            enabled: page.numFailedPosts > 0
        },
        ActionItem {
            objectName: "cancelPendingPosts"
            title: qsTr("Delete Failed")
            enabled: page.numFailedPosts > 0
        }
    ]
}
