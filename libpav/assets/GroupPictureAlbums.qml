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
    Container {
        objectName: "mainContainer"
        Container {
            objectName: "tapToStartContainer"
            Label { text: qsTr("Tap Add to share a picture with the group") }
        }
        ListView { objectName: "picturesList"; visible: listVisible }
    }
}
