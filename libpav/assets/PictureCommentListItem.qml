import wm.rillwork 1.0

Container {
    objectName: "pictureCommentListItem"
    property bool isHighlight: false
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    ImageView { objectName: "listCommenterAvatar" }
    Label { objectName: "contactName"; textFormat: 1 }
    Container {
        objectName: "messageContainer"
        Container { objectName: "messageHighlight"; visible: false }
        Label { objectName: "message"; textFormat: 1; multiline: true }
    }
    Label { objectName: "timestamp" }
}
