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
            // A tall picture and a long caption pass the screen: the sheet scrolls.
            ScrollView {
                Container {
                    // Never shown: the sheet shares into the group it was opened from.
                    Container {
                        objectName: "containerGroupName"
                        visible: false
                        DropDown { objectName: "groupChooser" }
                    }
                    // Shown once the picture is ready.
                    ImageView { objectName: "imageViewPictureToShare"; horizontalAlignment: 1; visible: false }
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
                    // Voice notes on pictures are not offered yet: the button stays out of sight.
                    Button {
                        objectName: "buttonAddVoiceNote"
                        text: qsTr("Add Voice Note")
                        visible: false
                    }
                }
            }
        }
    }
}
