import wm.rillwork 1.0

Container {
    objectName: "stubControl"
}
