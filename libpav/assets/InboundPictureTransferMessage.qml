import wm.rillwork 1.0

// A received picture: header, thumbnail with name and description, progress and state, and the
// buttons of an offered or running transfer.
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
            }
            Label {
                objectName: "timestamp"
            }
        }
        ImageView {
            objectName: "pictureThumbnail"
        }
        Label {
            objectName: "pictureName"
        }
        ImageView {
            objectName: "dashedLineImage"
        }
        Label {
            objectName: "pictureDescription"
            multiline: true
        }
        Label {
            objectName: "pictureTransferRatio"
        }
        ProgressIndicator {
            objectName: "pictureTransferProgressIndicator"
            visible: false
        }
        Label {
            objectName: "pictureTransferStatusMessage"
            multiline: true
        }
        Container {
            objectName: "acceptDeclineContainer"
            visible: false
            Button {
                objectName: "acceptButton"
            }
            Button {
                objectName: "declineButton"
            }
        }
        Button {
            objectName: "cancelButton"
            visible: false
        }
    }
}
