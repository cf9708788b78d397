import wm.rillwork 1.0

Container {
    objectName: "groupMemberListItem"
    property bool isHighlight: false
    // The member's picture beside the name and what is known of the member.
    horizontalAlignment: 3
    layout: StackLayout { orientation: 2 }
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    ImageView { objectName: "avatar"; preferredWidth: 96; preferredHeight: 96; scalingMethod: 3; rightMargin: 16 }
    Container {
        verticalAlignment: 1
        layoutProperties: StackLayoutProperties { spaceQuota: 1 }
        Label { objectName: "name"; textStyle.fontWeight: 2 }
        Label { objectName: "description"; text: qsTr("Invitation sent"); textStyle.fontSize: 80 }
        Container {
            objectName: "addContactContainer"
            Label { text: qsTr("Invite"); textStyle.fontSize: 80 }
        }
        Container {
            objectName: "outOfCoverageIconContainer"
            Label { text: qsTr("Out of coverage"); textStyle.fontSize: 80 }
        }
        Container {
            objectName: "adminContainer"
            Label { text: qsTr("Admin"); textStyle.fontSize: 80 }
        }
    }
}
