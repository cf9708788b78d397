import wm.rillwork 1.0

Page {
    objectName: "attachItemsPane"
    titleBar: TitleBar {
        title: qsTr("Attach")
        dismissAction: ActionItem {
            objectName: "cancelAction"
            title: qsTr("Cancel")
        }
    }
    Container {
        ListView {
            objectName: "list"
            dataModel: ArrayDataModel { objectName: "dataModel" }
        }
    }
}
