import wm.rillwork 1.0
import pav 1.0

Page {
    objectName: "channelViewPostPage"
    property bool hyped: false
    property bool isPostDeleted: false
    actions: [
        ActionItem {
            objectName: "comment"
            title: qsTr("Comment")
            actionBarPlacement: 1
        },
        ActionItem {
            objectName: "hype"
            title: hyped ? qsTr("Unhype") : qsTr("Hype")
            actionBarPlacement: 1
        }
    ]
    Container {
        objectName: "root"
        Container {
            objectName: "content"
            property bool showIndicator: false
            ActivityIndicator { objectName: "indicator" }
        }
        Label { objectName: "postDeleted"; visible: isPostDeleted; text: qsTr("This post has been deleted.") }
        Container {
            objectName: "commentInputArea"
            signal showVkb(bool show)
            property bool showEmoticonButton: true
            SmartTextArea { objectName: "input" }
            Container { objectName: "emoticonContainer"; Container { objectName: "emoticons" } }
        }
    }
}
