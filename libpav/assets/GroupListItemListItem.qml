import wm.rillwork 1.0

Container {
    objectName: "groupListItemListItem"
    property bool isHighlight: false
    contextActions: [
        ActionSet { objectName: "actionSet" }
    ]
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    ImageView { objectName: "separator" }
    Container {
        objectName: "dimmableContainer"
        CheckBox { objectName: "completedCheckBox" }
        Label { objectName: "itemName" }
        Label { objectName: "assignedTo" }
        Label { objectName: "dueDate" }
        Label { objectName: "isHighPriority"; text: "!" }
        ImageView { objectName: "isLowPriority" }
    }
}
