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
            ToggleButton { checked: page.showSecurityQuestion; onCheckedChanged: showSecurityQuestion.stateChanged(checked) }
        }
        Container {
            id: chatBubbleHeadersToggle
            objectName: "chatBubbleHeadersToggle"
            signal stateChanged(bool state)
            ToggleButton { checked: page.showAvatarsOnBubbles; onCheckedChanged: chatBubbleHeadersToggle.stateChanged(checked) }
        }
        Container {
            id: nfcToggle
            objectName: "nfcToggle"
            signal stateChanged(bool state)
            ToggleButton { checked: page.addContactsOnTap; onCheckedChanged: nfcToggle.stateChanged(checked) }
        }
        Container {
            id: musicUpdateToggle
            objectName: "musicUpdateToggle"
            signal stateChanged(bool state)
            ToggleButton { checked: page.showMusicUpdates; onCheckedChanged: musicUpdateToggle.stateChanged(checked) }
        }
        Container {
            id: autoRecordVoiceNotes
            objectName: "autoRecordVoiceNotes"
            signal stateChanged(bool state)
            ToggleButton { checked: page.autoRecordVoiceNotes; onCheckedChanged: autoRecordVoiceNotes.stateChanged(checked) }
        }
        Container {
            id: saveChatHistoryToggle
            objectName: "saveChatHistoryToggle"
            signal stateChanged(bool state)
            ToggleButton {
                objectName: "saveChatHistoryToggleButton"
                checked: page.saveChatHistory
                onCheckedChanged: saveChatHistoryToggle.stateChanged(checked)
            }
        }
        Container {
            id: showListeningTo
            objectName: "showListeningTo"
            signal stateChanged(bool state)
            ToggleButton { checked: page.showListeningTo; onCheckedChanged: showListeningTo.stateChanged(checked) }
        }
        Container {
            id: showLocationTimezoneToggle
            objectName: "showLocationTimezoneToggle"
            signal stateChanged(bool state)
            ToggleButton { checked: page.showCountryTime; onCheckedChanged: showLocationTimezoneToggle.stateChanged(checked) }
        }
        Container {
            id: allowMobileCalls
            objectName: "allowMobileCalls"
            visible: page.showVideoChatSettings
            signal stateChanged(bool state)
            ToggleButton {
                checked: page.allowCallsOverMobile
                enabled: page.enableMobileCalls
                onCheckedChanged: allowMobileCalls.stateChanged(checked)
            }
        }
        Button { objectName: "clearChatHistoryButton"; text: qsTr("Delete Chat History"); enabled: page.enableClearChatHistory }
        Button { objectName: "blockedContactListButton"; text: qsTr("Blocked Contacts") }
        Button { objectName: "dumpProfilerData"; text: qsTr("Dump Profiler Data") }
    }
}
