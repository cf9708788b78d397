import wm.rillwork 1.0

Container {
    objectName: "groupIconPickerListItem"
    ImageView { objectName: "image" }
}
