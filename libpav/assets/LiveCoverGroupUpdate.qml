import wm.rillwork 1.0

Container {
    property string contactNameText
    property string activityText
    property string updateTimeText
    ImageView { objectName: "background" }
    Label { text: contactNameText }
    Label { text: activityText }
    Label { text: updateTimeText }
}
