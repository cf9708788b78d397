import wm.rillwork 1.0

Page {
    objectName: "groupEventListPane"
    titleBar: TitleBar { title: qsTr("Events") }
    actions: [
        ActionItem { objectName: "addEventAction"; title: qsTr("Add Event"); actionBarPlacement: 2 },
        ActionItem { objectName: "openCalendarAction"; title: qsTr("Open Calendar") }
    ]
    // Stacked from the bottom: the group's banner, which the page adds last, heads it as on every
    // group page; under it the word of an empty list, then the events down to the bottom.
    Container {
        objectName: "mainContainer"
        layout: StackLayout { orientation: 1 }
        ListView { objectName: "eventsList" }
        Container {
            objectName: "tapToStartContainer"
            visible: false
            leftPadding: 20
            topPadding: 20
            Label { objectName: "tapToStartLabel"; text: qsTr("No upcoming events") }
        }
    }
}
