// The replace question answered from the command line: always yes, or always no (noting that it was asked).
#pragma once

#include "app/GenericChecker.h"

#include <atomic>

namespace qel::vkpr::cli {

class FixedAnswerChecker : public etc::GenericChecker
{
    Q_OBJECT
    Q_DISABLE_COPY(FixedAnswerChecker)

public:
    explicit FixedAnswerChecker(bool answer) : answer(answer) {}

    bool confirm(const QVariant &value) override;
    bool wasAsked() const { return asked; }

private:
    const bool answer;
    std::atomic<bool> asked{false};
};

}
