import wm.rillwork 1.0
import pav 1.0

Page {
    objectName: "editChannelPage"
    property bool dirty: false
    property bool showIndicator: false
    titleBar: TitleBar { title: qsTr("Edit Channel") }
    actions: [
        ActionItem {
            objectName: "barcodeAction"
            title: qsTr("Barcode")
            imageSource: "asset:///images/QRCode.png"
        }
    ]
    // Taller than the screen: it scrolls. Its content keeps the page's margin.
    ScrollView {
        Container {
            leftPadding: 20
            rightPadding: 20
            topPadding: 16
            bottomPadding: 16
            Container {
                Container {
                    horizontalAlignment: 3
                    layout: StackLayout { orientation: 2 }
                    // The picture the channel will have: its own, or the one just cropped.
                    ImageView { objectName: "channelAvatar"; preferredWidth: 160; preferredHeight: 160; scalingMethod: 1 }
                    // Holds the cropped picture, which the avatar shows.
                    ImageView { objectName: "avatarImageTracker"; visible: false }
                    Button {
                        objectName: "changePictureButton"
                        text: qsTr("Change Picture")
                        verticalAlignment: 1
                        leftMargin: 16
                    }
                }
                Container {
                    horizontalAlignment: 3
                    layout: StackLayout { orientation: 2 }
                    Label {
                        objectName: "title"
                        textStyle.fontWeight: 2
                        textStyle.fontSize: 110
                        verticalAlignment: 1
                        layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                    }
                    // Renames the channel: shows its name's field.
                    ImageButton {
                        objectName: "editButton"
                        defaultImageSource: "asset:///images/Channels/ic_edit.png"
                        preferredWidth: 81
                        preferredHeight: 81
                        verticalAlignment: 1
                    }
                }
                Container { objectName: "channelContainer" }
                Label { text: qsTr("Description") }
                SmartTextArea { objectName: "description"; hintText: qsTr("What followers read of the channel") }
                Label { text: qsTr("Status") }
                TextArea {
                    objectName: "statusMessage"
                    hintText: qsTr("A short line your followers see, such as today's news")
                }
                Container {
                    horizontalAlignment: 3
                    layout: StackLayout { orientation: 2 }
                    Label { text: qsTr("Channel PIN"); rightMargin: 16 }
                    Label { objectName: "pin"; textStyle.fontWeight: 2 }
                }
                Label {
                    text: qsTr("People follow your channel by this PIN or its barcode.")
                    textStyle.fontSize: 80
                    multiline: true
                }
            }
            // Each part opens for editing by its own button, beside its heading.
            Container {
                topPadding: 16
                Container {
                    horizontalAlignment: 3
                    layout: StackLayout { orientation: 2 }
                    Label {
                        text: qsTr("Contact details")
                        textStyle.fontWeight: 2
                        verticalAlignment: 1
                        layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                    }
                    Button {
                        objectName: "editDetailsButton"
                        text: qsTr("Edit Details")
                    }
                }
                Label { text: qsTr("Phone number"); textStyle.fontSize: 80; topMargin: 8 }
                Container { objectName: "phoneNumberContainer" }
                Label { text: qsTr("Email address"); textStyle.fontSize: 80; topMargin: 8 }
                Container { objectName: "emailAddressContainer" }
                Label { text: qsTr("Website"); textStyle.fontSize: 80; topMargin: 8 }
                Container { objectName: "websiteContainer" }
            }
            Container {
                topPadding: 16
                Container {
                    horizontalAlignment: 3
                    layout: StackLayout { orientation: 2 }
                    Label {
                        text: qsTr("Location")
                        textStyle.fontWeight: 2
                        verticalAlignment: 1
                        layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                    }
                    Button {
                        objectName: "editLocationButton"
                        text: qsTr("Edit Location")
                    }
                }
                DropDown {
                    objectName: "country"
                    title: qsTr("Country")
                }
                Label { text: qsTr("Street address"); textStyle.fontSize: 80; topMargin: 8 }
                Container { objectName: "streetAddressContainer" }
                Label { text: qsTr("City"); textStyle.fontSize: 80; topMargin: 8 }
                Container { objectName: "cityContainer" }
                Container {
                    horizontalAlignment: 3
                    layout: StackLayout { orientation: 2 }
                    Label {
                        objectName: "address"
                        multiline: true
                        verticalAlignment: 1
                        layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                    }
                    // Picks the channel's place on a map.
                    ImageButton {
                        objectName: "locationButton"
                        defaultImageSource: "asset:///images/Channels/ic_location.png"
                        preferredWidth: 81
                        preferredHeight: 81
                        verticalAlignment: 1
                    }
                }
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
