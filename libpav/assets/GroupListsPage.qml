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
    Container {
        objectName: "root"
        ImageView { objectName: "avatar" }
        ListView { objectName: "listsList" }
        Container {
            objectName: "tapToStartContainer"
            Button {
                objectName: "tapToStartButton"
                text: qsTr("Tap to start a list")
            }
        }
    }
}
