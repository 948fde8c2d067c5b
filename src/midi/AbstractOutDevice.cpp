/*
 * Keeps the output port's description; sending and opening belong to subclasses.
 */
#include "midi/AbstractOutDevice.h"

namespace qel::vkpr::midi {

AbstractOutDevice::AbstractOutDevice(const OutDeviceInfo &info, QObject *parent)
    : QObject(parent), info_(info)
{
}

}
