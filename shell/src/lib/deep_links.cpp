#include "lib/deep_links.h"

namespace lmf {

// The link classes, the cold-start scan and the scheme registration come with the single-instance
// and URL-scheme services; until then the hook has nothing to do.
Status setup_deep_links(const AppHandle&) { return ok(); }

void on_second_instance(const AppHandle&, const std::vector<std::string>&, const std::string&) {}

}  // namespace lmf
