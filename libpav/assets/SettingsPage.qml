import wm.rillwork 1.0

Page {
    id: page
    objectName: "settingsPage"
    property string layoutGridMode: "grid"
    property bool showSecurityQuestion: false
    property bool showAvatarsOnBubbles: true
    property bool addContactsOnTap: true
    property bool showMusicUpdates: true
    property bool autoRecordVoiceNotes: false
    property bool saveChatHistory: false
    property bool showListeningTo: false
    property bool showCountryTime: false
    property bool enableClearChatHistory: false
    property bool showVideoChatSettings: false
    property bool allowCallsOverMobile: false
    property bool enableMobileCalls: false
    titleBar: TitleBar { title: qsTr("Settings") }
    // Longer than the screen: it scrolls to the support section at its end.
    ScrollView {
        Container {
            objectName: "root"
            DropDown {
                objectName: "contactLayout"
                title: qsTr("Contact List Layout")
                Option { text: qsTr("Grid"); value: "grid"; selected: page.layoutGridMode == "grid" }
                Option { text: qsTr("List"); value: "list"; selected: page.layoutGridMode == "list" }
            }
            Container {
                id: showSecurityQuestion
                objectName: "showSecurityQuestion"
                signal stateChanged(bool state)
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                Label {
                    text: qsTr("Security Question on Invites")
                    multiline: true
                    verticalAlignment: 1
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                }
                ToggleButton {
                    checked: page.showSecurityQuestion
                    verticalAlignment: 1
                    onCheckedChanged: showSecurityQuestion.stateChanged(checked)
                }
            }
            Container {
                id: chatBubbleHeadersToggle
                objectName: "chatBubbleHeadersToggle"
                signal stateChanged(bool state)
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                Label {
                    text: qsTr("Pictures in Chat Bubbles")
                    multiline: true
                    verticalAlignment: 1
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                }
                ToggleButton {
                    checked: page.showAvatarsOnBubbles
                    verticalAlignment: 1
                    onCheckedChanged: chatBubbleHeadersToggle.stateChanged(checked)
                }
            }
            Container {
                id: nfcToggle
                objectName: "nfcToggle"
                signal stateChanged(bool state)
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                Label {
                    text: qsTr("Add Contacts by NFC Tap")
                    multiline: true
                    verticalAlignment: 1
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                }
                ToggleButton {
                    checked: page.addContactsOnTap
                    verticalAlignment: 1
                    onCheckedChanged: nfcToggle.stateChanged(checked)
                }
            }
            Container {
                id: musicUpdateToggle
                objectName: "musicUpdateToggle"
                signal stateChanged(bool state)
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                Label {
                    text: qsTr("Music Updates")
                    multiline: true
                    verticalAlignment: 1
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                }
                ToggleButton {
                    checked: page.showMusicUpdates
                    verticalAlignment: 1
                    onCheckedChanged: musicUpdateToggle.stateChanged(checked)
                }
            }
            Container {
                id: autoRecordVoiceNotes
                objectName: "autoRecordVoiceNotes"
                signal stateChanged(bool state)
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                Label {
                    text: qsTr("Record Voice Notes at Once")
                    multiline: true
                    verticalAlignment: 1
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                }
                ToggleButton {
                    checked: page.autoRecordVoiceNotes
                    verticalAlignment: 1
                    onCheckedChanged: autoRecordVoiceNotes.stateChanged(checked)
                }
            }
            Container {
                id: saveChatHistoryToggle
                objectName: "saveChatHistoryToggle"
                signal stateChanged(bool state)
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                Label {
                    text: qsTr("Save Chat History")
                    multiline: true
                    verticalAlignment: 1
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                }
                ToggleButton {
                    objectName: "saveChatHistoryToggleButton"
                    checked: page.saveChatHistory
                    verticalAlignment: 1
                    onCheckedChanged: saveChatHistoryToggle.stateChanged(checked)
                }
            }
            Container {
                id: showListeningTo
                objectName: "showListeningTo"
                signal stateChanged(bool state)
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                Label {
                    text: qsTr("Show What I'm Listening To")
                    multiline: true
                    verticalAlignment: 1
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                }
                ToggleButton {
                    checked: page.showListeningTo
                    verticalAlignment: 1
                    onCheckedChanged: showListeningTo.stateChanged(checked)
                }
            }
            Container {
                id: showLocationTimezoneToggle
                objectName: "showLocationTimezoneToggle"
                signal stateChanged(bool state)
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                Label {
                    text: qsTr("Show My Location and Time Zone")
                    multiline: true
                    verticalAlignment: 1
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                }
                ToggleButton {
                    checked: page.showCountryTime
                    verticalAlignment: 1
                    onCheckedChanged: showLocationTimezoneToggle.stateChanged(checked)
                }
            }
            Container {
                id: allowMobileCalls
                objectName: "allowMobileCalls"
                visible: page.showVideoChatSettings
                signal stateChanged(bool state)
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                Label {
                    text: qsTr("Video Chats over Mobile Network")
                    multiline: true
                    verticalAlignment: 1
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                }
                ToggleButton {
                    checked: page.allowCallsOverMobile
                    enabled: page.enableMobileCalls
                    verticalAlignment: 1
                    onCheckedChanged: allowMobileCalls.stateChanged(checked)
                }
            }
            Button {
                objectName: "clearChatHistoryButton"
                text: qsTr("Delete Chat History")
                enabled: page.enableClearChatHistory
                horizontalAlignment: 3
            }
            Button { objectName: "blockedContactListButton"; text: qsTr("Blocked Contacts"); horizontalAlignment: 3 }
            // Only for a support request: last, apart, and saying what it is for.
            Container {
                objectName: "supportSection"
                horizontalAlignment: 3
                topMargin: 32
                Divider {}
                Label {
                    text: qsTr("For Support")
                    textStyle.fontWeight: 2
                    textStyle.fontSize: 80
                }
                Label {
                    text: qsTr("Writes figures of how PAV has been running to its log, when support asks for them.")
                    multiline: true
                    textStyle.fontSize: 80
                }
                Button { objectName: "dumpProfilerData"; text: qsTr("Write Figures to Log"); appearance: 2 }
            }
        }
    }
}
