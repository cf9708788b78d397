import wm.rillwork 1.0

Sheet {
    id: sheet
    objectName: "tpaComposeInviteSheet"
    Page {
        objectName: "page"
        titleBar: TitleBar {
            objectName: "titleBar"
            title: qsTr("Invite to PAV")
            dismissAction: ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
                onTriggered: sheet.close()
            }
        }
        actions: [
            ActionItem {
                objectName: "sendAction"
                title: qsTr("Send")
            },
            ActionItem {
                objectName: "nfcAction"
                title: qsTr("NFC")
            },
            ActionItem {
                objectName: "barcodeAction"
                title: qsTr("Scan")
            }
        ]
        // A long message and many categories pass the screen: it scrolls.
        ScrollView {
            Container {
                Label {
                    objectName: "toLabel"
                    visible: false
                }
                Container {
                    objectName: "messageContainer"
                }
                DropDown {
                    objectName: "category"
                    title: qsTr("Category")
                }
            }
        }
    }
}
