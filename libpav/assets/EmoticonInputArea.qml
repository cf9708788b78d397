import wm.rillwork 1.0

Container {
    objectName: "emoticonInputArea"
    signal showVkb(bool show)
    property bool showEmoticonButton: true
    ImageButton { objectName: "vkbOrEmoticonButton" }
    Container {
        objectName: "emoticonContainer"
        Container {
            objectName: "emoticons"
            signal emoticonSelected(string code)
        }
    }
}
