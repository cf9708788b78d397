import wm.rillwork 1.0

Page {
    objectName: "avatarEditor"
    titleBar: TitleBar { title: qsTr("Display Picture") }
    actions: [
        ActionItem { objectName: "change"; title: qsTr("Change") },
        DeleteActionItem { objectName: "remove"; title: qsTr("Remove") }
    ]
    // The picture as large as the screen's width, centred.
    Container {
        horizontalAlignment: 3
        topPadding: 40
        ImageView {
            objectName: "avatarImageView"
            horizontalAlignment: 1
            preferredWidth: 640
            preferredHeight: 640
            scalingMethod: 2
        }
    }
}
