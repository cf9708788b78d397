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
    // Whole on the lines they take: a personal message is up to 160 characters, a status 256.
    Label { objectName: "personalMessageLabel"; text: personalMessageText; multiline: true; visible: personalMessageText != "" }
    Label { objectName: "statusMessageLabel"; text: statusMessageText; multiline: true; visible: statusMessageText != "" }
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
