import wm.rillwork 1.0
import pav 1.0

Container {
    objectName: "profileDetailsControl"
    property bool showLocationField: false
    property string locationString
    // The flag's text, as the platform's labels draw a flag from it; shown, the country's name.
    property string flagString
    property string countryName
    SmartTextArea { objectName: "personalMessageTextArea" }
    // The own status, chosen here (a contact's is only shown).
    DropDown { objectName: "statusDropDown"; title: qsTr("Status") }
    Container {
        objectName: "locationRow"
        visible: showLocationField
        topMargin: 12
        layout: StackLayout { orientation: 2 }
        Label { objectName: "flagLabel"; text: countryName; textFormat: 1; textStyle.fontWeight: 2 }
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
