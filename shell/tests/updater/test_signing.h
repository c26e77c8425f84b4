// Signatures made by the minisign tool with the test key pair kept beside these tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_files.h"

namespace lmf::updater::test {

inline std::filesystem::path test_key_dir() { return LMF_TEST_KEY_DIR; }

// The configured form of the test key: base64 of its public-key file.
std::string test_pubkey_setting();

// Signs `file` with the tool and returns the signature file's text. `flags` go to the tool as
// they are (-l for the legacy kind, -t for a trusted comment); `secret` defaults to the test key.
std::string sign_file(const std::filesystem::path& file, const std::string& flags = "",
                      const std::filesystem::path& secret = test_key_dir() / "test-update.key");

// A throwaway key pair made by the tool in `dir`; returns the secret key's path.
std::filesystem::path make_key_pair(const std::filesystem::path& dir, const std::string& name);

// Standard base64, as the feed and the configuration carry key and signature files.
std::string base64_of(const std::string& text);

}  // namespace lmf::updater::test
