// The file system service: path commands on files inside the file-system scope, each path taken
// relative to a named folder ("baseDir") or absolute, and checked in its canonical form. Runs on
// the blocking pool.
#pragma once

#include "framework/app.h"

namespace lmf {

class FsService final : public Service {
 public:
  std::string name() const override { return "fs"; }
  void handle(const AppHandle& app, std::string_view command, Invoke invoke) override;
};

}  // namespace lmf
