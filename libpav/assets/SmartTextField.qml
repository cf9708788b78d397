import wm.rillwork 1.0

Container {
    property bool showRedBorder: false
    property bool showGreenBorder: false
    layout: DockLayout {}
    ImageView {
        imageSource: "asset:///images/RedBorder.png"
        visible: showRedBorder
    }
    ImageView {
        imageSource: "asset:///images/GreenBorder.png"
        visible: showGreenBorder
    }
    TextField {
        objectName: "smartTextField"
    }
}
