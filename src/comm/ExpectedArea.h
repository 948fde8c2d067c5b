// What the user saw of a keyboard area when starting a transfer, checked again before it runs.
#pragma once

#include <QString>

namespace qel::vkpr::comm {

struct ExpectedArea
{
    bool verify = false;
    bool occupied = false;
    QString name;
    int size = 0;
};

}
