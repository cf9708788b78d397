import wm.rillwork 1.0

Container {
    objectName: "groupIconPickerListItem"
    ImageView { objectName: "image"; horizontalAlignment: 3; verticalAlignment: 3; scalingMethod: 2 }
}
