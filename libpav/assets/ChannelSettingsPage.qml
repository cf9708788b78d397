import wm.rillwork 1.0

Page {
    id: root
    objectName: "channelSettingsPage"
    property bool chatWithMembers: false
    property bool allowCommenting: false
    property bool approveComments: false
    titleBar: TitleBar {
        title: qsTr("Channel Settings")
    }
    Container {
        Label { text: qsTr("Chat with members") }
        ToggleButton {
            objectName: "channelChatToggle"
            checked: root.chatWithMembers
        }
        Label { text: qsTr("Allow commenting") }
        ToggleButton {
            objectName: "allowCommentingToggle"
            checked: root.allowCommenting
        }
        Label { text: qsTr("Approve comments") }
        ToggleButton {
            objectName: "approveCommentsToggle"
            checked: root.approveComments
        }
    }
}
