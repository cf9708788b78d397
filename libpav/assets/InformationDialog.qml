import wm.rillwork 1.0

// A title, what happened, and the one button that takes note of it, where a dialog's main button
// goes (as OkCancelDialog's action).
Dialog {
    objectName: "informationDialog"
    property string actionLabel: qsTr("OK")
    Container {
        objectName: "root"
        Label {
            objectName: "infoTitle"
            textFormat: 1
            textStyle.fontWeight: 2
        }
        Label {
            objectName: "infoContent"
            textFormat: 1
            multiline: true
        }
        Container {
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            Container {
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
            Button {
                objectName: "okButtonLabel"
                text: actionLabel
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
}
