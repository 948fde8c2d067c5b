// Fixed answer to the replace question.
#include "cli/FixedAnswerChecker.h"

namespace qel::vkpr::cli {

bool FixedAnswerChecker::confirm(const QVariant &)
{
    asked = true;
    return answer;
}

}
