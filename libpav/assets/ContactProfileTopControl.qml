import wm.rillwork 1.0
import pav 1.0

Container {
    objectName: "contactProfileTopControl"
    AnimatedImageView { objectName: "avatarImageView" }
}
