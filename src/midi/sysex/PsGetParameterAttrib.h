// Lookup in the constant parameter attribute table.
#pragma once

#include "midi/sysex/ParameterAttrib.h"

namespace qel::vkpr::sysex {

// The record of parameter `id` of `category`. Categories without a table and ids beyond their
// table (such as 0xFFFF, "execute on the selected area") give one shared all-zero record,
// whose bit width 0 puts no value bytes on the wire.
const ParameterAttrib &PsGetParameterAttrib(int category, int id);

}
