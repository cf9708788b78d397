import wm.rillwork 1.0

Page {
    objectName: "editChannelPage"
    property bool dirty: false
    property bool showIndicator: false
    titleBar: TitleBar { title: qsTr("Edit Channel") }
    actions: [
        ActionItem {
            objectName: "barcodeAction"
            title: qsTr("Barcode")
        }
    ]
    Container {
        Container {
            ImageView { objectName: "channelAvatar" }
            ImageView { objectName: "avatarImageTracker" }
            Label { objectName: "title" }
            ImageButton { objectName: "editButton" }
            Container { objectName: "channelContainer" }
            TextArea { objectName: "description" }
            TextArea { objectName: "statusMessage" }
            Label { objectName: "pin" }
        }
        Container {
            Button {
                objectName: "editDetailsButton"
                text: qsTr("Edit")
            }
            Container { objectName: "phoneNumberContainer" }
            Container { objectName: "emailAddressContainer" }
            Container { objectName: "websiteContainer" }
        }
        Container {
            Button {
                objectName: "editLocationButton"
                text: qsTr("Edit")
            }
            DropDown {
                objectName: "country"
                title: qsTr("Country")
            }
            Container { objectName: "streetAddressContainer" }
            Container { objectName: "cityContainer" }
            ImageButton { objectName: "locationButton" }
            Label { objectName: "address" }
            ImageView {
                objectName: "mapImage"
                visible: false
            }
            ToggleButton { objectName: "displayMapInProfile" }
        }
    }
}
