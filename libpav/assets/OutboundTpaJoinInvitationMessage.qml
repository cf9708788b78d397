import wm.rillwork 1.0

// A sent invitation to join in another application: its text and expiry.
Container {
    TextArea {
        objectName: "message"
    }
    Label {
        objectName: "expiry"
    }
}
