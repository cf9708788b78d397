import wm.rillwork 1.0

Page {
    id: page
    objectName: "contactPickerSingleSheet"
    // Why the list shows no one; empty while it shows some.
    property string emptyListText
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
        Label {
            objectName: "emptyListLabel"
            text: page.emptyListText
            multiline: true
            visible: page.emptyListText.length > 0
            leftMargin: 20
            rightMargin: 20
            topMargin: 20
        }
        ListView { objectName: "contactPickerListView" }
    }
}
