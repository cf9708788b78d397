import wm.rillwork 1.0

Page {
    id: page
    objectName: "invitationsPage"
    property int numReceived: 0
    property int numSent: 0
    property int numRecommended: 0
    actions: [
        ActionItem { objectName: "inviteAction"; title: qsTr("Invite to PAV"); actionBarPlacement: 2 },
        ActionItem { objectName: "editShortcut"; title: qsTr("Edit Profile") }
    ]
    Container {
        objectName: "stackContainer"
        SegmentedControl {
            id: toggleView
            objectName: "toggleView"
            Option { text: qsTr("Received (%1)").arg(page.numReceived); selected: true }
            Option { text: qsTr("Sent (%1)").arg(page.numSent) }
            Option { text: qsTr("Recommended (%1)").arg(page.numRecommended) }
        }
        ListView {
            objectName: "listView"
        }
        Label {
            objectName: "emptyLabel"
            text: qsTr("No invitations")
            // Only under a view that lists none.
            visible: [page.numReceived, page.numSent, page.numRecommended][toggleView.selectedIndex] === 0
        }
    }
}
