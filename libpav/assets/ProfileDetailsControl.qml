import wm.rillwork 1.0
import pav 1.0

Container {
    objectName: "profileDetailsControl"
    property bool showLocationField: false
    property string locationString
    property string flagString
    SmartTextArea { objectName: "personalMessageTextArea" }
    Label { objectName: "locationLabel"; text: locationString; visible: showLocationField }
    Label { objectName: "flagLabel"; text: flagString; visible: showLocationField }
}
