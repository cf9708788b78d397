import wm.rillwork 1.0
import pav 1.0

Container {
    objectName: "profileTopControl"
    AnimatedImageView { objectName: "avatarImageView" }
    SmartTextArea { objectName: "contactNameTextArea" }
}
