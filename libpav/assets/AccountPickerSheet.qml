import wm.rillwork 1.0

Sheet {
    objectName: "accountPickerSheet"
    Page {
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
