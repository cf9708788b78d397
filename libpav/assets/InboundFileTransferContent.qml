import wm.rillwork 1.0

// A received file: header, icon and name, description, size and progress, state, and the buttons
// of an offered or running transfer.
Container {
    layout: DockLayout {}
    ImageView {
        objectName: "background"
    }
    Container {
        Container {
            objectName: "header"
            Label {
                objectName: "contact"
                textFormat: 1
            }
            Label {
                objectName: "timestamp"
            }
        }
        ImageView {
            objectName: "fileTransferIcon"
            imageSource: "asset:///images/file/generic_160x160.png"
        }
        Label {
            objectName: "fileNameLabel"
            textFormat: 1
        }
        Container {
            objectName: "descriptionContainer"
            visible: false
            Label {
                objectName: "descriptionLabel"
                textFormat: 1
                multiline: true
            }
        }
        Label {
            objectName: "percentCompleteLabel"
        }
        ProgressIndicator {
            objectName: "progressIndicator"
            visible: false
        }
        Label {
            objectName: "titleLabel"
            multiline: true
        }
        Container {
            objectName: "acceptDeclineContainer"
            visible: false
            Button {
                objectName: "acceptButton"
                text: qsTr("Accept")
            }
            Button {
                objectName: "declineButton"
                text: qsTr("Decline")
            }
        }
        Button {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            visible: false
        }
    }
}
