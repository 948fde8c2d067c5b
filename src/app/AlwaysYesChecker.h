// A replace checker that lets every write through, for sends the user already confirmed as a whole.
#pragma once

#include "app/GenericChecker.h"

namespace qel::vkpr::etc {

class AlwaysYesChecker : public GenericChecker
{
    Q_OBJECT
    Q_DISABLE_COPY(AlwaysYesChecker)

public:
    explicit AlwaysYesChecker(QObject *parent = nullptr) : GenericChecker(parent) {}

    // The process-wide instance, created on first use.
    static AlwaysYesChecker *instance();

    bool confirm(const QVariant &value) override;
};

}
