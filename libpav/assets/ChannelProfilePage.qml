import wm.rillwork 1.0

Page {
    objectName: "channelProfilePage"
    titleBar: TitleBar {
        title: qsTr("Channel Profile")
    }
    actions: [
        ActionItem {
            objectName: "showBarcodeAction"
            title: qsTr("Show Barcode")
        },
        ActionItem {
            objectName: "startChatAction"
            title: qsTr("Start Chat")
        },
        ActionItem {
            objectName: "copyPavPinAction"
            title: qsTr("Copy PIN")
        },
        ActionItem {
            objectName: "copyPhoneNumberAction"
            title: qsTr("Copy Phone Number")
        },
        ActionItem {
            objectName: "copyEmailAction"
            title: qsTr("Copy Email")
        },
        ActionItem {
            objectName: "copyWebsiteAction"
            title: qsTr("Copy Website")
        },
        ActionItem {
            objectName: "copyLocationAction"
            title: qsTr("Copy Location")
        }
    ]
    // The channel's picture and name, then each detail it has under its name; a detail it lacks
    // is not shown. A long description and a map pass the screen: the page scrolls.
    ScrollView {
        Container {
            leftPadding: 20
            rightPadding: 20
            topPadding: 16
            Container {
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                ImageView { objectName: "channelAvatar"; preferredWidth: 160; preferredHeight: 160; scalingMethod: 1; rightMargin: 16 }
                Container {
                    verticalAlignment: 1
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                    Label { objectName: "title"; textStyle.fontWeight: 2; textStyle.fontSize: 110; multiline: true }
                    Label { objectName: "status"; textStyle.fontSize: 80; multiline: true }
                }
            }
            Label { objectName: "description"; multiline: true; topMargin: 12 }
            Container {
                objectName: "pavDetail"
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                topPadding: 8
                Label { text: qsTr("PIN"); textStyle.fontSize: 80; preferredWidth: 160 }
                Label { objectName: "pin"; layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            }
            Container {
                objectName: "phoneDetail"
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                topPadding: 8
                Label { text: qsTr("Phone"); textStyle.fontSize: 80; preferredWidth: 160 }
                Label { objectName: "phoneNumber"; layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            }
            Container {
                objectName: "emailDetail"
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                topPadding: 8
                Label { text: qsTr("Email"); textStyle.fontSize: 80; preferredWidth: 160 }
                Label { objectName: "emailAddress"; layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            }
            Container {
                objectName: "websiteDetail"
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                topPadding: 8
                Label { text: qsTr("Website"); textStyle.fontSize: 80; preferredWidth: 160 }
                Label { objectName: "websiteAddress"; layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            }
            Container {
                objectName: "addressDetail"
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                topPadding: 8
                Label { text: qsTr("Address"); textStyle.fontSize: 80; preferredWidth: 160 }
                Label { objectName: "address"; multiline: true; layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
            }
            Container {
                objectName: "mapDetail"
                topPadding: 8
                ImageView { objectName: "mapImage" }
            }
        }
    }
}
