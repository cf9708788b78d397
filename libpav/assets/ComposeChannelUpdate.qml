import wm.rillwork 1.0

Sheet {
    objectName: "composeChannelUpdate"
    property bool showIndicator: false
    Page {
        objectName: "pav.channels.composeUpdate.page"
        Container {
            objectName: "root"
            TextField { objectName: "postTitle" }
            TextArea { objectName: "postContent" }
            ImageView { objectName: "picture" }
            Button { objectName: "attachPicture" }
            Container {
                objectName: "emoticonInputArea"
                property bool showEmoticonButton: true
                Container {
                    objectName: "emoticonContainer"
                    visible: false
                    Container {
                        objectName: "emoticons"
                        visible: false
                    }
                }
            }
        }
    }
}
