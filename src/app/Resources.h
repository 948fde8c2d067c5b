// Registers the compiled-in resources of the core library (images, templates, display images).
#pragma once

namespace qel::vkpr::etc {
// A static library's resources are only linked when something references them.
void initResources();
}
