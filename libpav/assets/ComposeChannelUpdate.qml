import wm.rillwork 1.0
import pav 1.0

Sheet {
    id: sheet
    objectName: "composeChannelUpdate"
    property bool showIndicator: false
    property bool hasImagePost: false
    // A title, a text or a picture to post.
    property bool canPost: false
    Page {
        objectName: "pav.channels.composeUpdate.page"
        titleBar: TitleBar {
            title: qsTr("New Update")
            dismissAction: ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
                onTriggered: sheet.close()
            }
            acceptAction: ActionItem {
                objectName: "sendAction"
                title: qsTr("Post")
                enabled: sheet.canPost
            }
        }
        Container {
            objectName: "root"
            // A long text and a picture pass the screen: the post scrolls, its picture's remove
            // button with it.
            ScrollView {
                objectName: "postScroll"
                Container {
                    // The fields show no background: a line under each marks where it takes typing.
                    SmartTextArea { objectName: "postTitle"; hintText: qsTr("Title") }
                    Divider { objectName: "postTitleLine" }
                    SmartTextArea { objectName: "postContent"; hintText: qsTr("Write an update") }
                    Divider { objectName: "postContentLine" }
                    Container {
                        objectName: "pav.channels.composeUpdate.imageContainer"
                        visible: sheet.hasImagePost
                        // Its remove button heads the picture, in reach however tall the picture.
                        ImageButton {
                            objectName: "removeImagePost"
                            defaultImageSource: "asset:///images/Channels/ic_remove_picture.png"
                            preferredWidth: 81
                            preferredHeight: 81
                            horizontalAlignment: 2
                        }
                        // The picture shows through its tracker; this view only has its source reset.
                        ImageView { objectName: "postImage"; visible: false }
                        ImageView { objectName: "postImageTracker" }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        visible: !sheet.hasImagePost
                        Label {
                            text: qsTr("Add a picture")
                            verticalAlignment: 1
                            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                        }
                        ImageButton {
                            objectName: "attachPicture"
                            defaultImageSource: "asset:///images/Channels/ic_attach_picture.png"
                            preferredWidth: 81
                            preferredHeight: 81
                            verticalAlignment: 1
                        }
                    }
                }
            }
            Container {
                objectName: "emoticonInputArea"
                signal showVkb(bool show)
                property bool showEmoticonButton: true
                Container {
                    objectName: "emoticonContainer"
                    visible: false
                    Container {
                        objectName: "emoticons"
                        signal emoticonSelected(string emoticon)
                        visible: false
                    }
                }
            }
        }
    }
}
