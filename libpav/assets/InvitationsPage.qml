import wm.rillwork 1.0

Page {
    id: page
    objectName: "invitationsPage"
    property int numReceived: 0
    property int numSent: 0
    property int numRecommended: 0
    actions: [
        ActionItem {
            objectName: "inviteAction"
            title: qsTr("Invite to PAV")
            imageSource: "file:///usr/share/icons/ic_invite_to_pav.png"
            actionBarPlacement: 2
        },
        ActionItem {
            objectName: "editShortcut"
            title: qsTr("Edit Profile")
            imageSource: "file:///usr/share/icons/ic_edit.png"
        }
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
        // Right under the segments, and only for a view that lists none.
        Label {
            objectName: "emptyLabel"
            text: qsTr("No invitations")
            visible: [page.numReceived, page.numSent, page.numRecommended][toggleView.selectedIndex] === 0
            leftMargin: 20
            topMargin: 20
        }
        ListView {
            objectName: "listView"
        }
    }
}
