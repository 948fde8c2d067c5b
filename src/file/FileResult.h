// Result codes of every user data file operation (load, save, checks before sending).
#pragma once

namespace qel::vkpr::file {

struct FileResult
{
    enum T : int {
        Success = 0,
        CannotRead = 1,
        CannotWrite = 2,
        FormatError = 3,
        ModelMismatch = 4, // made for a model whose data the target keyboard does not accept
        TooLarge = 5,      // larger than one area of the target keyboard holds
    };
};

}
