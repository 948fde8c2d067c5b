// The registry of subcommands, filled by static registration in each subcommand's file.
#include "cli/CliSubcommand.h"

#include <algorithm>

namespace qel::vkpr::cli {

namespace {
// A function-local static is built on first use, so registrations that run from other files'
// static initializers never find it unconstructed.
std::vector<std::unique_ptr<CliSubcommand>> &registry()
{
    static std::vector<std::unique_ptr<CliSubcommand>> subcommands;
    return subcommands;
}
}

void CliSubcommand::add(std::unique_ptr<CliSubcommand> subcommand)
{
    auto &list = registry();
    const QString name = subcommand->name();
    // Inserting before the first larger name keeps the list sorted by name. A duplicate name goes
    // after the existing one, and find() returns the first.
    auto at = std::find_if(list.begin(), list.end(), [&](const auto &s) { return s->name() > name; });
    list.insert(at, std::move(subcommand));
}

const std::vector<std::unique_ptr<CliSubcommand>> &CliSubcommand::all()
{
    return registry();
}

CliSubcommand *CliSubcommand::find(const QString &name)
{
    for (const auto &s : registry()) {
        if (s->name() == name)
            return s.get();
    }
    return nullptr;
}

}
