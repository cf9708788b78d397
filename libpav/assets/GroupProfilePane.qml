import wm.rillwork 1.0

Page {
    objectName: "groupProfilePane"
    property string numberOfMembersStr
    titleBar: TitleBar { title: qsTr("Group Profile") }
    actions: [
        ActionItem {
            objectName: "showBarcodeSheet"
            title: qsTr("Group Barcode")
        }
    ]
    Container {
        objectName: "content"
        Container { objectName: "profileBannerContainer" }
        SegmentedControl {
            objectName: "segments"
            Option { text: qsTr("Details"); value: 0 }
            Option { text: qsTr("Updates"); value: 1 }
            Option { text: qsTr("Members"); value: 2 }
        }
        Container {
            objectName: "infoContainer"
            ListView { objectName: "updatesListView" }
            Container {
                objectName: "descContainer"
                Container {
                    objectName: "descLabelContainer"
                    Label { objectName: "descLabel"; multiline: true }
                }
            }
            Container {
                objectName: "membersView"
                Label { objectName: "numberOfMembers"; text: qsTr("Members (%1)").arg(numberOfMembersStr); leftMargin: 20; topMargin: 10 }
                ListView { objectName: "membersListView" }
            }
        }
    }
}
