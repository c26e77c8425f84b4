// Files the page saves (an <a download> of a blob: address it made) land in the user's download
// folder under a name of their own; every other download in the web view (a file a frame of
// another origin offers, a data: address) is refused.
#pragma once

#include <memory>

namespace lmf {

struct AppCore;

// Watches the downloads of the web context; once, after the context is made.
void watch_downloads(const std::shared_ptr<AppCore>& core);

}  // namespace lmf
