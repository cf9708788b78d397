import wm.rillwork 1.0

Container {
    objectName: "profileBannerForGroup"
    ImageView { objectName: "avatar" }
    Label { objectName: "groupName" }
    Label { objectName: "description" }
    Label { objectName: "numberOfMembers" }
}
