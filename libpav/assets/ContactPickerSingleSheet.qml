import wm.rillwork 1.0

Page {
    objectName: "contactPickerSingleSheet"
    titleBar: TitleBar { title: qsTr("Select Contact") }
    actions: [
        ActionItem {
            objectName: "cancelAction"
            title: qsTr("Cancel")
        }
    ]
    Container {
        objectName: "root"
        TextField {
            objectName: "searchField"
            hintText: qsTr("Search")
        }
        ListView { objectName: "contactPickerListView" }
    }
}
