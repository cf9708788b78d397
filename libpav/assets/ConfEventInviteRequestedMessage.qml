import wm.rillwork 1.0

// A request to invite somebody to the conference: its text, the time, and allow and deny while the
// request is pending.
Container {
    property string inviteMessageValue
    property string timeValue
    property string invitationStatus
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
    Container {
        objectName: "buttons"
        visible: invitationStatus == "Pending"
        Button {
            objectName: "allowBtn"
            text: qsTr("Allow")
        }
        Button {
            objectName: "denyBtn"
            text: qsTr("Deny")
        }
    }
}
