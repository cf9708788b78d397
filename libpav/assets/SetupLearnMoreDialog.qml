import wm.rillwork 1.0

Dialog {
    objectName: "setupLearnMoreDialog"
    Container {
        Label {
            objectName: "heading"
            text: qsTr("Restoring Your PAV Information")
            textStyle.fontWeight: 2
        }
        Label {
            text: qsTr("Restore from a backup file brings back your information from a backup file on this phone. The device switch of Wintermoss Link, on your computer, puts it there.")
            multiline: true
        }
        Label {
            text: qsTr("Restore with an email address sends a confirmation email to an address you choose; PAV restores your information once it arrives.")
            multiline: true
        }
        Label {
            text: qsTr("Continue starts PAV without your earlier profile, contacts and groups.")
            multiline: true
        }
        Button {
            objectName: "closeButton"
            text: qsTr("Close")
            horizontalAlignment: 3
        }
    }
}
