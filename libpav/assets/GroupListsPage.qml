import wm.rillwork 1.0

Page {
    objectName: "groupListsPage"
    titleBar: TitleBar { title: qsTr("Lists") }
    actions: [
        ActionItem {
            objectName: "addAction"
            title: qsTr("New List")
            actionBarPlacement: 2
        }
    ]
    // Stacked from the bottom: the group's banner, which the page adds last, heads it as on every
    // group page; under it the way to start a list while there is none, then the lists.
    Container {
        objectName: "root"
        layout: StackLayout { orientation: 1 }
        ListView {
            objectName: "listsList"
            // One row a list: its name, its marks and how many items it holds.
            listItemComponents: [
                ListItemComponent {
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        leftPadding: 20
                        rightPadding: 20
                        topPadding: 18
                        bottomPadding: 18
                        Label {
                            objectName: "listName"
                            text: ListItemData.name
                            verticalAlignment: 1
                            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                        }
                        ImageView {
                            objectName: "listSplat"
                            imageSource: "asset:///images/splat54x54.png"
                            visible: ListItemData.showSplat === true || ListItemData.showCommentSplat === true
                            preferredWidth: 27
                            preferredHeight: 27
                            verticalAlignment: 1
                        }
                        Label {
                            objectName: "numberOfItems"
                            text: ListItemData.numberOfItems === "1" ? qsTr("1 item")
                                                                     : qsTr("%1 items").arg(ListItemData.numberOfItems)
                            textStyle.fontSize: 80
                            verticalAlignment: 1
                            leftMargin: 16
                        }
                    }
                }
            ]
        }
        Container {
            objectName: "tapToStartContainer"
            horizontalAlignment: 1
            Button {
                objectName: "tapToStartButton"
                text: qsTr("Tap to start a list")
            }
        }
        // The banner above shows the group's picture already.
        ImageView { objectName: "avatar"; visible: false }
    }
}
