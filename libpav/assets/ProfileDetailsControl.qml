import wm.rillwork 1.0
import pav 1.0

Container {
    objectName: "profileDetailsControl"
    property bool showLocationField: false
    property string locationString
    property string flagString
    SmartTextArea { objectName: "personalMessageTextArea" }
    // The own status, chosen here (a contact's is only shown).
    DropDown { objectName: "statusDropDown"; title: qsTr("Status") }
    Container {
        objectName: "locationRow"
        visible: showLocationField
        topMargin: 12
        layout: StackLayout { orientation: 2 }
        Label { objectName: "flagLabel"; text: flagString; textStyle.fontWeight: 2 }
        Label { objectName: "locationLabel"; text: locationString; leftMargin: 16 }
    }
    Label {
        objectName: "locationHiddenLabel"
        text: qsTr("Your location and local time are not shown to your contacts. You can show them in Settings.")
        multiline: true
        textStyle.fontSize: 80
        visible: !showLocationField
    }
}
