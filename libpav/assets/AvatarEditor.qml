import wm.rillwork 1.0

Page {
    objectName: "avatarEditor"
    actions: [
        ActionItem { objectName: "change"; title: qsTr("Change") },
        DeleteActionItem { objectName: "remove"; title: qsTr("Remove") }
    ]
    Container {
        ImageView { objectName: "avatarImageView" }
    }
}
