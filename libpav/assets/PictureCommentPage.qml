import wm.rillwork 1.0
import pav 1.0
import PAV 1.0

Page {
    objectName: "pictureCommentPage"
    property bool canScrollItems: true
    property bool showConversationInputArea: true
    property int ciaHeight: 0
    titleBar: TitleBar { title: qsTr("Pictures") }
    actions: [
        ActionItem {
            objectName: "sendComment"
            title: qsTr("Post")
            imageSource: "asset:///images/MainScreen/ConversationPane/ConversationPaneSend.png"
            actionBarPlacement: 2
            enabled: false
        },
        ActionItem {
            objectName: "TagAsFavorite"
            title: qsTr("Like Picture")
        },
        ActionItem {
            objectName: "SavePicture"
            title: qsTr("Save Picture")
            imageSource: "asset:///images/GroupsGeneral/ic_save.png"
        }
    ]
    Container {
        objectName: "root"
        HorizontalScrollControl { objectName: "hScrollControl" }
        Container {
            objectName: "convInputArea"
            signal showVkb(bool show)
            property bool showEmoticonButton: true
            SmartTextArea { objectName: "input"; hintText: qsTr("Write a comment") }
            Container { objectName: "emoticonContainer"; Container { objectName: "emoticons" } }
        }
        attachedObjects: [
            LayoutUpdateHandler { objectName: "ciaLayoutHandler" },
            Shortcut { objectName: "oViewShortcut"; key: "O" },
            Shortcut { objectName: "iViewShortcut"; key: "I" },
            Shortcut { objectName: "previousShortcut"; key: "P" },
            Shortcut { objectName: "nextShortcut"; key: "N" }
        ]
    }
}
