import wm.rillwork 1.0

Container {
    objectName: "customStatusListItem"
    property bool busySet: false
    property string statusMessage
    property bool isHighlight: false
    contextActions: [
        ActionSet {
            DeleteActionItem { objectName: "deleteStatusAction"; title: qsTr("Delete") }
        }
    ]
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    Container { objectName: "statusContainer" }
}
