import wm.rillwork 1.0
import pav 1.0
import PAV 1.0

Container {
    objectName: "controls"
    SmartTextArea {
        objectName: "area"
        max: 5
        hintText: "Say something"
    }
    AnimatedImageView {
        objectName: "animated"
        timeToSoftStop: 3000
        timeToHardStop: 0
        scalingMethod: 1
    }
    HorizontalScrollControl {
        objectName: "pages"
        itemSpacing: 20
        width: 300
    }
}
