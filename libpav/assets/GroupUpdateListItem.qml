import wm.rillwork 1.0

Container {
    objectName: "groupUpdateListItem"
    property string updateText
    property string timeText
    property bool isAdmin: false
    property bool isHighlight: false
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    ImageView { objectName: "avatar" }
    Label { objectName: "updateLabel"; text: updateText }
    Label { objectName: "timeLabel"; text: timeText }
}
