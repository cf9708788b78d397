import wm.rillwork 1.0

Container {
    layout: StackLayout { orientation: 2 }
    ListView {
        objectName: "conferenceMembers"
        layout: StackListLayout { orientation: 2 }
    }
    Label { objectName: "numMembers" }
}
