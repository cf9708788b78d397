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
            ListView { objectName: "accountPickerListView" }
            Container {
                objectName: "noEmailAccountsContainer"
                visible: false
                Label { text: qsTr("No email accounts") }
            }
        }
    }
}
