import wm.rillwork 1.0
import pav 1.0

// The chat's input: the staged attachment above the text row (emoticons, the text, attach), the
// emoticon picker below it in the keyboard's place.
Container {
    id: area
    property bool showEmoticonButton: true
    signal showVkb(bool show)
    horizontalAlignment: 3
    // An emoticon goes in where the cursor stands.
    function insertEmoticon(code) {
        var at = Math.max(0, Math.min(input.cursorPosition, input.text.length))
        input.text = input.text.slice(0, at) + code + input.text.slice(at)
        input.cursorPosition = at + code.length
    }
    Container {
        objectName: "fileTransferContainer"
        visible: false
        horizontalAlignment: 3
        layout: StackLayout { orientation: 2 }
        leftPadding: 12
        rightPadding: 12
        topPadding: 8
        bottomPadding: 8
        ImageView {
            objectName: "fileTransferIcon"
            preferredWidth: 81
            preferredHeight: 81
            scalingMethod: 2
            verticalAlignment: 1
        }
        Container {
            verticalAlignment: 1
            leftMargin: 12
            rightMargin: 12
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            Label { objectName: "filename"; horizontalAlignment: 3 }
            Label { objectName: "filesize"; horizontalAlignment: 3; textStyle.fontSize: 80 }
        }
        ImageButton {
            objectName: "cancelFileTransfer"
            defaultImageSource: "asset:///images/MainScreen/ConversationPane/removeAttachment.png"
            preferredWidth: 81
            preferredHeight: 81
            verticalAlignment: 1
        }
    }
    Container {
        horizontalAlignment: 3
        layout: StackLayout { orientation: 2 }
        ImageButton {
            objectName: "emoticonButton"
            // The picker in the keyboard's place, or the keyboard back.
            defaultImageSource: showEmoticonButton ? "asset:///images/MainScreen/ConversationPane/emoticons.png"
                                                   : "asset:///images/MainScreen/ConversationPane/keyboard.png"
            preferredWidth: 81
            preferredHeight: 81
            verticalAlignment: 1
            onClicked: {
                showEmoticonButton = !showEmoticonButton
                showVkb(showEmoticonButton)
            }
        }
        SmartTextArea {
            id: input
            objectName: "input"
            hintText: qsTr("Write a message")
            verticalAlignment: 1
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
        }
        ImageButton {
            objectName: "attachButton"
            defaultImageSource: "asset:///images/MainScreen/ConversationPane/ConversationPaneAttach.png"
            preferredWidth: 81
            preferredHeight: 81
            verticalAlignment: 1
        }
    }
    Container {
        objectName: "emoticons"
        visible: false
        horizontalAlignment: 3
        topPadding: 8
        bottomPadding: 8
        Container {
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            Button { text: ":)"; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            Button { text: ";)"; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            Button { text: ":D"; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            Button { text: ":P"; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            Button { text: ":("; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            Button { text: ":'("; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
        }
        Container {
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            Button { text: ":O"; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            Button { text: ":|"; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            Button { text: ":/"; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            Button { text: ":*"; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            Button { text: "<3"; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            Button { text: "B)"; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
        }
        Container {
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            Button { text: "^_^"; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            Button { text: "-_-"; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            Button { text: "O:)"; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            Button { text: ">:("; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            Button { text: "(y)"; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            Button { text: "(n)"; onClicked: area.insertEmoticon(text); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
        }
    }
}
