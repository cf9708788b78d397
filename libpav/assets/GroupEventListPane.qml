import wm.rillwork 1.0

Page {
    objectName: "groupEventListPane"
    actions: [
        ActionItem { objectName: "addEventAction"; title: qsTr("Add Event"); actionBarPlacement: 2 },
        ActionItem { objectName: "openCalendarAction"; title: qsTr("Open Calendar") }
    ]
    Container {
        objectName: "mainContainer"
        ListView { objectName: "eventsList" }
        Container {
            objectName: "tapToStartContainer"
            visible: false
            Label { objectName: "tapToStartLabel"; text: qsTr("No upcoming events") }
        }
    }
}
