import wm.rillwork 1.0

// The chat's members: their pictures in a row (tapping one opens its profile), then how many
// they are; a line under them parts them from the messages.
Container {
    horizontalAlignment: 3
    Container {
        horizontalAlignment: 3
        layout: StackLayout { orientation: 2 }
        leftPadding: 12
        rightPadding: 20
        topPadding: 8
        bottomPadding: 8
        ListView {
            objectName: "conferenceMembers"
            layout: StackListLayout { orientation: 2 }
            preferredHeight: 104
            verticalAlignment: 1
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
        }
        ImageView {
            imageSource: "asset:///images/MainScreen/NavigationBar/groups.png"
            preferredWidth: 56
            preferredHeight: 56
            scalingMethod: 2
            verticalAlignment: 1
            leftMargin: 12
        }
        Label { objectName: "numMembers"; verticalAlignment: 1; textStyle.fontWeight: 2 }
    }
    Divider {}
}
