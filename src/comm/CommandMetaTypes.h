// Registers the command error code and the command records so they cross threads in queued signals.
#pragma once

namespace qel::vkpr::comm {

// Safe to call any number of times from any thread; the first call does the work.
void registerCommandMetaTypes();

}
