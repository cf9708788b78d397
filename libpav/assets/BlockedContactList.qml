import QtQml 2.2
import wm.rillwork 1.0

Page {
    id: page
    objectName: "blockedContactList"
    property bool showList: false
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
        // Nothing to unblock while nothing is listed.
        ActionItem { objectName: "removeAction"; title: qsTr("Unblock"); enabled: page.showList }
    ]
}
