// The bodies of the five task commands, one file each. The dispatcher starts each body on the
// worker pool and answers the page with what it returns; a body never answers itself.
//
// A body:
//   - reads its own arguments, in the order it needs them: `args.get<std::string>("id")` gives the
//     value or the exact "invalid args `id` for command `...`: ..." failure to return as it is;
//     records decode through an `ArgDecoder<T>` specialisation (framework/command_args.h);
//   - returns `Answer(json)`, `Answer(ordered_json)` for a record with a fixed member order, or
//     `Answer(Bytes)` (raw bytes reach the page as an ArrayBuffer, never encoded), or
//     `Failure{text}`, which the page receives as the rejection;
//   - moves blocking work to `app.blocking()` with `spawn_blocking` and maps a failed join to its
//     task text ("Download task failed: {}"); a failure thrown out of the body is mapped the same
//     way by the dispatcher, with the label of the dispatcher's table;
//   - may emit progress with `app.emit(name, json)` and end the program with
//     `app.request_exit(code)` (thread-safe, see framework/app.h).
#pragma once

#include "framework/app.h"
#include "framework/command.h"

namespace lmf {

Outcome app_fetch(const AppHandle& app, const CommandArgs& args);                     // app_fetch.cpp
Outcome download_file(const AppHandle& app, const CommandArgs& args);                 // download_file.cpp
Outcome download_file_to_memory(const AppHandle& app, const CommandArgs& args);       // download_file_to_memory.cpp
Outcome updater_check(const AppHandle& app, const CommandArgs& args);                 // updater_check.cpp
Outcome updater_download_and_install(const AppHandle& app, const CommandArgs& args);  // updater_download_and_install.cpp

}  // namespace lmf
