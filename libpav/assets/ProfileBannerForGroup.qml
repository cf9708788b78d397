import wm.rillwork 1.0

// The group's banner: its picture beside its name, description and number of members.
Container {
    objectName: "profileBannerForGroup"
    horizontalAlignment: 3
    layout: StackLayout { orientation: 2 }
    leftPadding: 12
    rightPadding: 12
    topPadding: 12
    bottomPadding: 12
    ImageView { objectName: "avatar"; preferredWidth: 110; preferredHeight: 110; scalingMethod: 1; rightMargin: 16 }
    Container {
        verticalAlignment: 1
        layoutProperties: StackLayoutProperties { spaceQuota: 1 }
        Label { objectName: "groupName"; textStyle.fontWeight: 2 }
        Label { objectName: "description"; textStyle.fontSize: 80 }
        Label { objectName: "numberOfMembers"; textStyle.fontSize: 80 }
    }
}
