import wm.rillwork 1.0

Sheet {
    objectName: "pictureCropperSheet"
    Page {
        titleBar: TitleBar {
            title: qsTr("Crop Picture")
            dismissAction: ActionItem {
                objectName: "cancel"
                title: qsTr("Cancel")
            }
            acceptAction: ActionItem {
                objectName: "accept"
                title: qsTr("Done")
            }
        }
        Container { objectName: "pictureCropperContainer" }
    }
}
