import wm.rillwork 1.0

Page {
    objectName: "groupIconPicker"
    titleBar: TitleBar {
        title: qsTr("Group Icon")
        dismissAction: ActionItem {
            objectName: "dismissAction"
            title: qsTr("Cancel")
        }
    }
    ListView {
        objectName: "listView"
        layout: GridListLayout { columnCount: 4; horizontalCellSpacing: 8; verticalCellSpacing: 8 }
    }
}
