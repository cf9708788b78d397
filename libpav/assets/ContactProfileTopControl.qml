import wm.rillwork 1.0
import pav 1.0

Container {
    objectName: "contactProfileTopControl"
    // As wide as the page, so that the picture centres on it.
    horizontalAlignment: 3
    AnimatedImageView {
        objectName: "avatarImageView"
        preferredWidth: 200
        preferredHeight: 200
        scalingMethod: 1
        horizontalAlignment: 1
    }
}
