import wm.rillwork 1.0

Container {
    objectName: "setupSwitchDevices"
    property string wmidEmail
    Label {
        objectName: "heading"
        text: qsTr("Switch PAV to This Phone")
        textStyle.fontWeight: 2
        textStyle.fontSize: 110
    }
    Label {
        text: qsTr("This Wintermoss ID uses PAV on another phone:")
        multiline: true
    }
    Label { objectName: "wmidEmail"; text: wmidEmail }
    Label {
        text: qsTr("Switch moves your PAV account to this phone with your profile, your contacts and your groups; your chats with contacts stay behind. PAV then stops working on the other phone. Exit leaves PAV where it is.")
        multiline: true
    }
    Button {
        objectName: "Switch"
        text: qsTr("Switch")
        horizontalAlignment: 3
    }
    Button {
        objectName: "Exit"
        text: qsTr("Exit")
        horizontalAlignment: 3
    }
}
