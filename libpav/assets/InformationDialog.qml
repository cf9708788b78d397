import wm.rillwork 1.0

Dialog {
    objectName: "informationDialog"
    property string actionLabel: qsTr("OK")
    Container {
        objectName: "root"
        Label { objectName: "infoTitle" }
        Label {
            objectName: "infoContent"
            multiline: true
        }
        Button {
            objectName: "okButtonLabel"
            text: actionLabel
        }
    }
}
