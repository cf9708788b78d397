import wm.rillwork 1.0
import pav 1.0

Page {
    objectName: "groupListCommentsPage"
    property string titleText: ""
    titleBar: TitleBar { title: titleText }
    actions: [
        ActionItem {
            objectName: "sendComment"
            title: qsTr("Send")
            actionBarPlacement: 2
        },
        ActionItem {
            objectName: "showList"
            title: qsTr("Show List")
        }
    ]
    Container {
        objectName: "root"
        Container {
            objectName: "NoCommentsContainer"
            Label { text: qsTr("No comments yet") }
        }
        ListView { objectName: "commentListView" }
        Container {
            objectName: "convInputArea"
            signal showVkb(bool show)
            property bool showEmoticonButton: true
            SmartTextArea { objectName: "input"; hintText: qsTr("Write a comment") }
            Container { objectName: "emoticonContainer"; Container { objectName: "emoticons" } }
        }
    }
}
