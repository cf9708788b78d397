import wm.rillwork 1.0
import pav 1.0

Page {
    objectName: "channelViewPostPage"
    property bool hyped: false
    property bool isPostDeleted: false
    titleBar: TitleBar { title: qsTr("Post") }
    actions: [
        ActionItem {
            objectName: "comment"
            title: qsTr("Comment")
            imageSource: "asset:///images/GroupsGeneral/ic_comments.png"
            actionBarPlacement: 2
        },
        ActionItem {
            objectName: "hype"
            title: hyped ? qsTr("Unhype") : qsTr("Hype")
            imageSource: hyped ? "asset:///images/GroupsGeneral/ic_unlike.png" : "asset:///images/GroupsGeneral/ic_like.png"
            actionBarPlacement: 2
        }
    ]
    Container {
        objectName: "root"
        Container {
            id: content
            objectName: "content"
            property bool showIndicator: false
            ActivityIndicator { objectName: "indicator"; visible: content.showIndicator }
        }
        Label { objectName: "postDeleted"; visible: isPostDeleted; text: qsTr("This post has been deleted.") }
        Container {
            objectName: "commentInputArea"
            signal showVkb(bool show)
            property bool showEmoticonButton: true
            horizontalAlignment: 3
            SmartTextArea { objectName: "input"; hintText: qsTr("Write a comment") }
            // The picker shows in the keyboard's place only once asked for (the button shown).
            Container { objectName: "emoticonContainer"; Container { objectName: "emoticons"; visible: false } }
        }
    }
}
