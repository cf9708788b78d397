import wm.rillwork 1.0

Container {
    objectName: "groupMemberListItem"
    property bool isHighlight: false
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    ImageView { objectName: "avatar" }
    Label { objectName: "name" }
    Label { objectName: "description"; text: qsTr("Invitation sent") }
    Container {
        objectName: "addContactContainer"
        Label { text: qsTr("Invite") }
    }
    Container {
        objectName: "outOfCoverageIconContainer"
        Label { text: qsTr("Out of coverage") }
    }
    Container {
        objectName: "adminContainer"
        Label { text: qsTr("Admin") }
    }
}
