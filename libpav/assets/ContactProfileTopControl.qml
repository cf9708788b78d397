import wm.rillwork 1.0
import pav 1.0

Container {
    objectName: "contactProfileTopControl"
    AnimatedImageView {
        objectName: "avatarImageView"
        preferredWidth: 200
        preferredHeight: 200
        scalingMethod: 1
        horizontalAlignment: 1
    }
}
