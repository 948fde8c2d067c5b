// Constant description of one keyboard parameter, as the parameter table holds it.
#pragma once

#include <QtGlobal>

namespace qel::vkpr::sysex {

struct ParameterAttrib
{
    quint16 count;        // elements the parameter has (16 for a 16-character name)
    quint16 bitWidth;     // bits per value, 0-32; 0 for an id that names no parameter
    quint32 readable;     // 1: may be requested with IPR
    quint32 writable;     // 1: may be written with IPS
    qint32 minimum;
    quint32 maximum;
    qint32 defaultValue;  // value of a new or cleared element
};

}
