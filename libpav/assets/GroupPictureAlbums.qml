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
        ListView { objectName: "picturesList"; visible: listVisible }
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
