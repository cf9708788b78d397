import wm.rillwork 1.0

// A received invitation to join in another application: the sender, the application, the text,
// the expiry, and accept, decline and ignore.
Container {
    Label {
        objectName: "name"
    }
    TextArea {
        objectName: "message"
    }
    Label {
        objectName: "expiry"
    }
    Container {
        Button {
            objectName: "acceptButton"
            text: qsTr("Accept")
        }
        Button {
            objectName: "declineButton"
            appearance: 2
            text: qsTr("Decline")
        }
        Button {
            objectName: "ignoreButton"
            appearance: 2
            text: qsTr("Ignore")
        }
    }
    TextArea {
        objectName: "outsideText"
    }
}
