import QtQml 2.2
import wm.rillwork 1.0

Page {
    id: page
    objectName: "blockedContactList"
    property bool showList: false
    // A row was tapped: Unblock takes it.
    property bool hasChoice: false
    titleBar: TitleBar { title: qsTr("Blocked Contacts") }
    Container {
        contextActions: [
            ActionSet { objectName: "actionSet" }
        ]
        SegmentedControl {
            objectName: "toggleView"
            Component.onCompleted: selectedIndex = 0
            Option { text: qsTr("Blocked"); value: 0 }
            Option { text: qsTr("Applications"); value: 1 }
            Option { text: qsTr("Updates"); value: 2 }
        }
        Label {
            objectName: "unblockHintLabel"
            textFormat: 1
            multiline: true
            text: qsTr("Tap an entry, then Unblock.")
            visible: page.showList
            textStyle.fontSize: 80
            leftMargin: 20
            topMargin: 12
            bottomMargin: 12
        }
        ListView {
            objectName: "listView"
            visible: page.showList
            multiSelectHandler {
                actions: [
                    ActionItem { objectName: "removeMultiBlocked"; title: qsTr("Unblock") }
                ]
            }
        }
        Label {
            objectName: "emptyListLabel"
            text: qsTr("Nothing is blocked.")
            visible: !page.showList
            leftMargin: 20
            topMargin: 20
        }
    }
    actions: [
        // Nothing to unblock until a listed entry is tapped.
        ActionItem { objectName: "removeAction"; title: qsTr("Unblock"); enabled: page.showList && page.hasChoice }
    ]
}
