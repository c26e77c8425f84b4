// Path resolution, the framework's core `path` service: the named folders and the path operations
// the page would otherwise have to guess for this system.
#pragma once

#include "framework/app.h"

namespace lmf {

class PathService final : public Service {
 public:
  std::string name() const override { return "path"; }
  // resolve_directory {directory, path?}; join {paths}; resolve {paths}; normalize, dirname,
  // basename {path, ext?}, extname, is_absolute {path}.
  void handle(const AppHandle& app, std::string_view command, Invoke invoke) override;
};

// The application information, the framework's core `app` service.
class AppInfoService final : public Service {
 public:
  std::string name() const override { return "app"; }
  void handle(const AppHandle& app, std::string_view command, Invoke invoke) override;
};

}  // namespace lmf
