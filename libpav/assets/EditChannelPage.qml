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
    // Taller than the screen: it scrolls.
    ScrollView {
        Container {
            Container {
                ImageView { objectName: "channelAvatar" }
                ImageView { objectName: "avatarImageTracker" }
                Label { objectName: "title" }
                ImageButton { objectName: "editButton" }
                Container { objectName: "channelContainer" }
                Label { text: qsTr("Description") }
                TextArea { objectName: "description" }
                Label { text: qsTr("Status") }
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
                Container {
                    horizontalAlignment: 3
                    layout: StackLayout { orientation: 2 }
                    Label {
                        text: qsTr("Show map in profile")
                        verticalAlignment: 1
                        layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                    }
                    ToggleButton { objectName: "displayMapInProfile" }
                }
            }
        }
    }
}
