import wm.rillwork 1.0

// A call event: the call's icon, the core's title, the time and a description line, in one row
// across the chat.
Container {
    layout: StackLayout { orientation: 2 }
    horizontalAlignment: 3
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    ImageView {
        objectName: "icon"
        verticalAlignment: 1
    }
    Container {
        leftPadding: 12
        layoutProperties: StackLayoutProperties { spaceQuota: 1 }
        Label {
            objectName: "titleLabel"
        }
        Label {
            objectName: "timestampLabel"
            textStyle.fontSize: 80
        }
        Label {
            objectName: "descriptionLabel"
            textStyle.fontSize: 90
        }
    }
}
