import wm.rillwork 1.0

Container {
    objectName: "contactProfileDetails"
    property string personalMessageText
    property string statusMessageText
    property bool showBusyIcon: false
    property bool showLocationField: false
    property string locationString
    // The flag's text, as the platform's labels draw a flag from it; shown, the country's name.
    property string flagString
    property string countryName
    Label { objectName: "personalMessageLabel"; text: personalMessageText; visible: personalMessageText != "" }
    Label { objectName: "statusMessageLabel"; text: statusMessageText; visible: statusMessageText != "" }
    Label { objectName: "tpaLabel"; visible: false }
    Container {
        objectName: "locationRow"
        visible: showLocationField
        topMargin: 12
        layout: StackLayout { orientation: 2 }
        Label { objectName: "flagLabel"; text: countryName; textFormat: 1; textStyle.fontWeight: 2 }
        Label { objectName: "locationLabel"; text: locationString; leftMargin: 16 }
    }
}
