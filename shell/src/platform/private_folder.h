// A folder that only this user can enter: where the program keeps what another user of the machine
// must neither read nor swap (its data, its caches, the update it is about to run, the socket a
// second start hands its arguments to).
#pragma once

#include <filesystem>

#include "platform/result.h"

namespace lmf::platform {

// Opens `folder` as this user's private folder: creates it with mode 0700 (and its missing parents
// under the process's mask), or tightens an existing one to 0700. A link, anything other than a
// folder and a folder of another user are refused: "{folder} is not a folder", "{folder} belongs
// to another user", or the system's text. Gives an open descriptor of the folder, the caller's to
// close, so that what the caller does next happens in the folder that was checked.
Result<int> open_private_folder(const std::filesystem::path& folder);

// The same, for a caller that only needs the folder to be private.
Status make_private_folder(const std::filesystem::path& folder);

}  // namespace lmf::platform
