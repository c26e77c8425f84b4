/*
 * Maps four case-sensitive folder names to platform paths, three of them built from the
 * application's identifier; any other name fails with an excerpt of it.
 */
#include "framework/services/base_directory.h"

#include "platform/input_excerpt.h"
#include "platform/paths.h"

namespace lmf {

Result<std::filesystem::path> base_directory(const AppHandle& app, std::string_view name) {
  const std::string& id = app.config().identifier;
  if (name == "AppData") return platform::app_data_dir(id);
  if (name == "AppLocalData") return platform::app_local_data_dir(id);
  if (name == "AppCache") return platform::app_cache_dir(id);
  if (name == "Temp") return platform::temp_dir();
  return Failure{"unknown base directory " + excerpt(name)};
}

}  // namespace lmf
