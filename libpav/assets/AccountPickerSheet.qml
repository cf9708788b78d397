import wm.rillwork 1.0

Sheet {
    id: accountSheet
    objectName: "accountPickerSheet"
    Page {
        titleBar: TitleBar {
            title: qsTr("Restore by Email")
            dismissAction: ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
                onTriggered: accountSheet.close()
            }
        }
        actions: [
            ActionItem {
                objectName: "addAccountAction"
                title: qsTr("Add Account")
            },
            ActionItem {
                objectName: "refreshAccountsAction"
                title: qsTr("Refresh")
            }
        ]
        Container {
            objectName: "root"
            Label {
                objectName: "accountPickerHint"
                text: qsTr("Tap the email address you used with PAV before. PAV sends a confirmation email to it and restores your information once the email arrives.")
                multiline: true
                visible: accountList.visible
            }
            ListView {
                id: accountList
                objectName: "accountPickerListView"
            }
            Container {
                objectName: "noEmailAccountsContainer"
                visible: false
                Label {
                    text: qsTr("There is no email account on this phone. Add one with Add Account, then tap Refresh.")
                    multiline: true
                }
            }
        }
    }
}
