import wm.rillwork 1.0

Container {
    objectName: "groupListItemListItem"
    property bool isHighlight: false
    contextActions: [
        ActionSet { objectName: "actionSet" }
    ]
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    // The line between this row and the one above.
    ImageView {
        objectName: "separator"
        imageSource: "asset:///images/listitem/separator.png"
        scalingMethod: 1
        horizontalAlignment: 3
        preferredHeight: 2
    }
    // The check box on the item's line, its name with who and when under it, its priority last.
    Container {
        objectName: "dimmableContainer"
        horizontalAlignment: 3
        layout: StackLayout { orientation: 2 }
        CheckBox {
            objectName: "completedCheckBox"
            verticalAlignment: 1
        }
        Container {
            verticalAlignment: 1
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            Label { objectName: "itemName" }
            Label { objectName: "assignedTo" }
            Label { objectName: "dueDate" }
        }
        Label {
            objectName: "isHighPriority"
            text: "!"
            verticalAlignment: 1
        }
        ImageView {
            objectName: "isLowPriority"
            imageSource: "asset:///images/GroupsGeneral/low_priority.png"
            verticalAlignment: 1
        }
    }
}
