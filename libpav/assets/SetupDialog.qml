import wm.rillwork 1.0

Dialog {
    objectName: "setupDialog"
}
