import wm.rillwork 1.0

// A conference event: one line of rich text and the time.
Container {
    property string inviteMessageValue
    property string timeValue
    Label {
        objectName: "inviteMessage"
        text: inviteMessageValue
        textFormat: 2 // html
        multiline: true
    }
    Label {
        objectName: "time"
        text: timeValue
    }
}
