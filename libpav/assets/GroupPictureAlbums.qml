import wm.rillwork 1.0

Page {
    objectName: "groupPictureAlbums"
    property bool listVisible: false
    titleBar: TitleBar { title: qsTr("Pictures") }
    actions: [
        ActionItem {
            objectName: "addAction"
            title: qsTr("Add")
            actionBarPlacement: 2
        }
    ]
    // Stacked from the bottom: the group's banner, which the page adds last, heads it as on every
    // group page; the pictures follow it.
    Container {
        objectName: "mainContainer"
        layout: StackLayout { orientation: 1 }
        // The thumbnails three to a row, square, each section under its header.
        ListView {
            objectName: "picturesList"
            visible: listVisible
            layout: GridListLayout { columnCount: 3; horizontalCellSpacing: 4; verticalCellSpacing: 4 }
        }
        Container {
            objectName: "tapToStartContainer"
            leftPadding: 20
            topPadding: 20
            Label {
                objectName: "tapToStartLabel"
                multiline: true
                text: qsTr("No pictures yet. Tap Add to share a picture with the group.")
            }
        }
    }
}
