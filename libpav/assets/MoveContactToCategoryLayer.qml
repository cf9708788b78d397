import wm.rillwork 1.0

Sheet {
    id: sheet
    objectName: "moveContactToCategoryLayer"
    // Set by the layer: whether there is any category, and one the contacts are not all in.
    property bool hasCategories: true
    property bool hasOtherCategory: true
    Page {
        titleBar: TitleBar {
            title: qsTr("Move to Category")
            dismissAction: ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
                onTriggered: sheet.close()
            }
            acceptAction: ActionItem {
                id: newCategory
                objectName: "newCategoryAction"
                title: qsTr("New")
            }
        }
        Container {
            // Nothing to choose yet: the way on is a new category, the contacts moved into it.
            Container {
                objectName: "noCategoriesContainer"
                visible: !sheet.hasOtherCategory
                horizontalAlignment: 3
                leftPadding: 20
                rightPadding: 20
                topPadding: 20
                Label {
                    objectName: "noCategoriesLabel"
                    textFormat: 1
                    multiline: true
                    text: sheet.hasCategories ? qsTr("There is no other category to move into yet.")
                                              : qsTr("You have no categories yet. Create one to move contacts into.")
                }
                Button {
                    objectName: "createCategoryButton"
                    text: qsTr("Create Category")
                    horizontalAlignment: 3
                    onClicked: newCategory.triggered()
                }
            }
            ListView {
                objectName: "listView"
                visible: sheet.hasCategories
            }
        }
    }
}
