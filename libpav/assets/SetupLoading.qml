import wm.rillwork 1.0

Container {
    objectName: "setupLoading"
    ActivityIndicator { objectName: "indicator" }
}
