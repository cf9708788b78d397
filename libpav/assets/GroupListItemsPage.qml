import wm.rillwork 1.0

Page {
    objectName: "groupListItemsPage"
    property string titleText: ""
    titleBar: TitleBar { title: titleText }
    actions: [
        // The item with its details on a sheet; the page's own field and Add take a name alone.
        ActionItem {
            objectName: "addAction"
            title: qsTr("New Item")
            actionBarPlacement: 2
        },
        ActionItem {
            objectName: "commentsAction"
            title: qsTr("Comments")
            actionBarPlacement: 2
        },
        DeleteActionItem {
            objectName: "deleteListAction"
            title: qsTr("Delete List")
        }
    ]
    Container {
        objectName: "root"
        // The page adds its field here, which the row lays out from the right: Add after the field.
        Container {
            objectName: "addContainer"
            horizontalAlignment: 3
            layout: StackLayout { orientation: 3 }
            Button { objectName: "addItemButton"; text: qsTr("Add"); verticalAlignment: 1; leftMargin: 8 }
        }
        DropDown {
            objectName: "filterByRadioGroup"
            title: qsTr("Show")
            Option { value: "OUTSTANDING" }
            Option { value: "COMPLETED" }
            Option { value: "ALL" }
            Option { value: "DELETED" }
            Option { value: "ASSIGNEDTOME" }
        }
        DropDown {
            objectName: "sortByRadioGroup"
            title: qsTr("Sort by")
            Option { value: "DATEADDED" }
            Option { value: "DUEDATE" }
            Option { value: "PRIORITY" }
            Option { value: "CATEGORY" }
            Option { value: "ASSIGNTO" }
        }
        // The list has items, the Show option none of them: why.
        Label {
            objectName: "noneShownLabel"
            visible: false
            multiline: true
            leftMargin: 20
            rightMargin: 20
            topMargin: 12
        }
        ListView { objectName: "itemsList" }
        Container {
            objectName: "tapToStartContainer"
            Label { text: qsTr("Tap to start adding items") }
        }
    }
}
