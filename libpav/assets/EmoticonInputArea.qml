import wm.rillwork 1.0

// An input's emoticon button and, in the keyboard's place, the picker it opens.
Container {
    objectName: "emoticonInputArea"
    signal showVkb(bool show)
    property bool showEmoticonButton: true
    ImageButton {
        objectName: "vkbOrEmoticonButton"
        // The picker, or the keyboard back.
        defaultImageSource: showEmoticonButton ? "asset:///images/MainScreen/ConversationPane/emoticons.png"
                                               : "asset:///images/MainScreen/ConversationPane/keyboard.png"
        preferredWidth: 81
        preferredHeight: 81
    }
    Container {
        objectName: "emoticonContainer"
        Container {
            id: picker
            objectName: "emoticons"
            signal emoticonSelected(string code)
            // Shown in the keyboard's place only once asked for (the button shown).
            visible: false
            horizontalAlignment: 3
            // Rows of six, each emoticon a button that puts it in.
            Component.onCompleted: {
                var codes = [":)", ";)", ":D", ":P", ":(", ":'(", ":O", ":|", ":/", ":*", "<3", "B)"]
                for (var row = 0; row < codes.length / 6; ++row) {
                    var line = Qt.createQmlObject('import wm.rillwork 1.0; Container { horizontalAlignment: 3; '
                                                  + 'layout: StackLayout { orientation: 2 } }', picker)
                    picker.add(line)
                    for (var i = row * 6; i < row * 6 + 6; ++i) {
                        var button = Qt.createQmlObject('import wm.rillwork 1.0; Button { layoutProperties: '
                                                        + 'StackLayoutProperties { spaceQuota: 1 } }', line)
                        button.text = codes[i]
                        button.clicked.connect(function(code) { return function() { picker.emoticonSelected(code) } }(codes[i]))
                        line.add(button)
                    }
                }
            }
        }
    }
}
