import wm.rillwork 1.0

Page {
    id: page
    objectName: "contactPickerMultiplePage"
    property bool showSelectAllAction: false
    property bool enableSelectAllAction: true
    property bool enableDone: false
    property bool visibleAllAddedLabel: false
    property string titleLabel: qsTr("Select Contacts")
    property string cancelLabel: qsTr("Cancel")
    property string categoryName
    // What a search that matches no one says.
    property string emptyListText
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
        TextField {
            objectName: "searchField"
            hintText: qsTr("Search")
        }
        Label {
            objectName: "allAddedLabel"
            text: qsTr("All your contacts have been added.")
            visible: visibleAllAddedLabel && page.emptyListText.length == 0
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
        ListView {
            objectName: "contactPickerListView"
            selectionMode: 2
        }
    }
}
