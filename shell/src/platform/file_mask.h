// The file-creation mask of the program: everything it writes for itself (the page's storage with
// the sign-in tokens, its databases, the book cache) is its user's alone, while what it writes for
// the user (desktop entries, the scheme defaults, downloads, the programs it starts) keeps the
// user's own mask.
#pragma once

#include <sys/types.h>

#include <filesystem>

#include "platform/result.h"

namespace lmf::platform {

// From now on the process, and every process it starts, creates files and folders for its user
// alone (mask 077). The first call remembers the mask the user started the program with.
void keep_new_files_private();

// The mask the user started the program with (the current one before `keep_new_files_private`).
mode_t user_file_mask();

// Puts the user's own mask back, for a child process about to run a program of the user's (a
// browser, a mail program). Safe between fork and exec.
void use_user_mask_in_child();

// Gives a file the mode a new file has under the user's own mask (0666 less that mask), for what
// the program writes for the user rather than for itself. Failure: the system's text.
Status give_to_user(const std::filesystem::path& file);

}  // namespace lmf::platform
