import wm.rillwork 1.0

Container {
    objectName: "pictureCropper"
    property int cropSize: 700
    property real contentScale: 1.0
    property variant viewableArea: Qt.rect(0, 0, 0, 0)
    ScrollView {
        objectName: "cropScrollView"
        content: ImageView { objectName: "cropControlImage" }
    }
    Container {
        objectName: "indicatorPlate"
        opacity: 0
        touchPropagationMode: 1
        ActivityIndicator {
            objectName: "cropIndicator"
            opacity: 0
        }
    }
}
