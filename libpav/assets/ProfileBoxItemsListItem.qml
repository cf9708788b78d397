import wm.rillwork 1.0

Container {
    objectName: "profileBoxItemsListItem"
    property string profileBoxText
    property string timestamp
    property string appName
    property string companyName
    contextActions: [
        ActionSet { objectName: "profileBoxActionSet" }
    ]
    ImageView { objectName: "profileBoxItemIcon" }
    Label { objectName: "profileBoxTextLabel"; text: profileBoxText; textFormat: 2 }
    Label { objectName: "timestampLabel"; text: timestamp }
}
