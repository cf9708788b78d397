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
    Container {
        ImageView { objectName: "channelAvatar" }
        Label { objectName: "title" }
        Label { objectName: "description" }
        Label { objectName: "status" }
        Container {
            objectName: "pavDetail"
            Label { objectName: "pin" }
        }
        Container {
            objectName: "phoneDetail"
            Label { objectName: "phoneNumber" }
        }
        Container {
            objectName: "emailDetail"
            Label { objectName: "emailAddress" }
        }
        Container {
            objectName: "websiteDetail"
            Label { objectName: "websiteAddress" }
        }
        Label { objectName: "address"; multiline: true }
        Container {
            objectName: "mapDetail"
            ImageView { objectName: "mapImage" }
        }
    }
}
