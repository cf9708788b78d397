import wm.rillwork 1.0

Page {
    objectName: "contactPickerMultiplePage"
    property bool showSelectAllAction: false
    property bool enableSelectAllAction: true
    property bool enableDone: false
    property bool visibleAllAddedLabel: false
    property string titleLabel: qsTr("Select Contacts")
    property string cancelLabel: qsTr("Cancel")
    property string categoryName
    titleBar: TitleBar { title: titleLabel }
    actions: [
        ActionItem {
            objectName: "cancelAction"
            title: cancelLabel
        },
        ActionItem {
            objectName: "doneAction"
            title: qsTr("Done")
            enabled: enableDone
        }
    ]
    Container {
        objectName: "root"
        TextField { objectName: "searchField"; hintText: qsTr("Search") }
        Label {
            objectName: "allAddedLabel"
            text: qsTr("All your contacts have been added.")
            visible: visibleAllAddedLabel
        }
        ListView {
            objectName: "contactPickerListView"
            selectionMode: 2
        }
    }
}
