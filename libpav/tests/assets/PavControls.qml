import wm.rillwork 1.0
import pav 1.0

Container {
    objectName: "controls"
    SmartTextArea {
        objectName: "area"
        max: 5
        hintText: "Say something"
    }
}
