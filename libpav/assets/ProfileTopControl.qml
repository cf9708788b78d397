import wm.rillwork 1.0
import pav 1.0

Container {
    objectName: "profileTopControl"
    AnimatedImageView {
        objectName: "avatarImageView"
        preferredWidth: 200
        preferredHeight: 200
        scalingMethod: 1
        horizontalAlignment: 1
    }
    Label {
        objectName: "avatarHint"
        text: qsTr("Tap the picture to change it.")
        textStyle.fontSize: 80
        horizontalAlignment: 1
    }
    SmartTextArea { objectName: "contactNameTextArea" }
}
