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
            // One row a kind of attachment: its icon and its name.
            listItemComponents: [
                ListItemComponent {
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        leftPadding: 20
                        rightPadding: 20
                        topPadding: 12
                        bottomPadding: 12
                        ImageView {
                            objectName: "kindIcon"
                            imageSource: ListItemData.path
                            preferredWidth: 81
                            preferredHeight: 81
                            verticalAlignment: 1
                        }
                        Label {
                            objectName: "kindName"
                            text: ListItemData.name
                            verticalAlignment: 1
                            leftMargin: 20
                            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                        }
                    }
                }
            ]
        }
    }
}
