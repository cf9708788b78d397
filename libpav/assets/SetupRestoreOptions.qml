import wm.rillwork 1.0

Container {
    objectName: "setupRestoreOptions"
    // Whether the device switch left a backup file on this phone: what Desktop restores from.
    property bool backupFileFound: true
    Label {
        objectName: "heading"
        text: qsTr("Restore Your PAV Information")
        textStyle.fontWeight: 2
        textStyle.fontSize: 110
    }
    Label {
        // What a restore brings back, and what it does not: chats with contacts stay with the old
        // phone, and channels with the Wintermoss ID that followed or made them.
        text: qsTr("If you have used PAV before, you can bring back your profile, your contacts and your groups with their chats. Your chats with contacts and your channels are not brought back. Your Wintermoss ID:")
        multiline: true
    }
    Label { objectName: "email" }
    Button {
        objectName: "Desktop"
        text: qsTr("Restore from a backup file")
        horizontalAlignment: 3
        topMargin: 16
    }
    Label {
        objectName: "desktopNote"
        text: backupFileFound
              ? qsTr("Brings back your information from the backup file that the device switch of Wintermoss Link put on this phone.")
              : qsTr("There is no backup file on this phone. To make one, use the device switch of Wintermoss Link on your computer first.")
        multiline: true
        textStyle.fontSize: 80
    }
    Button {
        objectName: "Email"
        text: qsTr("Restore with an email address")
        horizontalAlignment: 3
    }
    Label {
        text: qsTr("Sends a confirmation email to one of your email addresses; PAV restores your information once it arrives.")
        multiline: true
        textStyle.fontSize: 80
    }
    Button {
        objectName: "Continue"
        text: qsTr("Continue")
        horizontalAlignment: 3
    }
    Label {
        text: qsTr("Starts PAV without restoring anything.")
        multiline: true
        textStyle.fontSize: 80
    }
    Label {
        objectName: "LearnMore"
        text: qsTr("Learn more")
        topMargin: 16
    }
    Button {
        objectName: "Exit"
        text: qsTr("Exit")
        horizontalAlignment: 3
    }
    Container {
        objectName: "backupFileToast"
        visible: false
    }
}
