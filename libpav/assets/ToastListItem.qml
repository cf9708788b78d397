import wm.rillwork 1.0

// Another chat's new message atop the chat: who wrote, its state and summary, and a button that
// puts it away (a tap elsewhere on it opens that chat).
Container {
    property string name: ""
    property string description: ""
    horizontalAlignment: 3
    layout: StackLayout { orientation: 2 }
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    ImageView {
        objectName: "avatar"
        imageSource: "asset:///images/defaultAvatar.png"
        preferredWidth: 72
        preferredHeight: 72
        scalingMethod: 2
        verticalAlignment: 1
    }
    Container {
        verticalAlignment: 1
        leftMargin: 12
        rightMargin: 12
        layoutProperties: StackLayoutProperties { spaceQuota: 1 }
        Label { objectName: "nameLabel"; text: name; textStyle.fontWeight: 2; horizontalAlignment: 3 }
        Container {
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            ImageView { objectName: "messageStatus"; preferredWidth: 32; preferredHeight: 32; verticalAlignment: 1 }
            Label {
                objectName: "descriptionLabel"
                text: description
                textStyle.fontSize: 90
                verticalAlignment: 1
                leftMargin: 6
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
    ImageButton {
        objectName: "closeButton"
        defaultImageSource: "asset:///images/MainScreen/ConversationPane/removeAttachment.png"
        preferredWidth: 81
        preferredHeight: 81
        verticalAlignment: 1
    }
}
