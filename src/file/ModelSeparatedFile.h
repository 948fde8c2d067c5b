// Marks the files whose content depends on the keyboard model (backups, registrations).
#pragma once

#include "file/CommonFormatFile.h"

namespace qel::vkpr::file {

class ModelSeparatedFile : public CommonFormatFile
{
};

}
