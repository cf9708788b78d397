import wm.rillwork 1.0

// A contact who no longer has the user: the sentence, re-invite and delete.
Container {
    Label {
        objectName: "inviteMessage"
        multiline: true
    }
    Button {
        objectName: "reinvite"
        text: qsTr("Re-invite")
    }
    Button {
        objectName: "deleteContact"
        text: qsTr("Delete Contact")
    }
}
