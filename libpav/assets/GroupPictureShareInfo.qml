import wm.rillwork 1.0

Sheet {
    objectName: "groupPictureShareInfoSheet"
    Page {
        titleBar: TitleBar {
            objectName: "titleBar"
            dismissAction: ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
            }
            acceptAction: ActionItem {
                objectName: "buttonUpload"
                enabled: false
            }
        }
        Container {
            objectName: "root"
            Container {
                objectName: "containerGroupName"
                DropDown { objectName: "groupChooser" }
            }
            ImageView { objectName: "imageViewPictureToShare" }
            ActivityIndicator {
                objectName: "activityIndicator"
                visible: false
            }
            Label {
                objectName: "errorInfoLabel"
                visible: false
                multiline: true
            }
            Container { objectName: "captionContainer" }
            Label {
                objectName: "labelCaptionWarning"
                text: qsTr("Please enter a caption.")
                visible: false
            }
            Button { objectName: "buttonAddVoiceNote" }
        }
    }
}
