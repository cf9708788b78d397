import wm.rillwork 1.0

Container {
    objectName: "categoryListItem"
    property string label
    property int numContacts: 0
    property bool isCurrentCategory: false
    property bool isHighlight: false
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    Label { objectName: "categoryLabel" }
}
