import wm.rillwork 1.0

// One event of its day: its name, its time and its place, with a mark while it is new.
Container {
    objectName: "groupEventListItem"
    property bool isHighlight: false
    horizontalAlignment: 3
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    Container {
        horizontalAlignment: 3
        layout: StackLayout { orientation: 2 }
        leftPadding: 20
        rightPadding: 20
        topPadding: 10
        bottomPadding: 10
        Container {
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            Label { objectName: "groupEventNameTextArea"; textStyle.fontWeight: 2 }
            Label { objectName: "groupEventTimeTextArea" }
            Label { objectName: "groupEventLocationTextArea"; visible: false; textStyle.fontSize: 80 }
        }
        ImageView { objectName: "splat"; imageSource: "asset:///images/splat54x54.png"; visible: false; preferredWidth: 27; preferredHeight: 27; verticalAlignment: 1 }
    }
}
