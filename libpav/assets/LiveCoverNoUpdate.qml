import wm.rillwork 1.0

Container {
    property string noUpdatesText
    Label { text: noUpdatesText }
}
