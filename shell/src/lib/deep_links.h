// Links into the program: the setup hook's cold-start scan and scheme registration, the
// single-instance hand-over of a second start.
#pragma once

#include <string>
#include <vector>

#include "framework/app.h"

namespace lmf {

// The setup hook: runs once on the main thread when the loop is ready and `main` exists.
Status setup_deep_links(const AppHandle& app);

// The single-instance callback: a second start's arguments (program path first) and its working
// directory, on the main thread.
void on_second_instance(const AppHandle& app, const std::vector<std::string>& args, const std::string& cwd);

}  // namespace lmf
