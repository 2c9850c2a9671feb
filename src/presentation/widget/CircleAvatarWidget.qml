// The driver's photo: a light grey disc with the picture from `url` over it.
import QtQuick
import Corvela.Ride

CircleAvatarImage {
    property alias url: avatar.source
    id: avatar
    width: 64
    height: 64
    groundColor: Theme.avatarGround
}
