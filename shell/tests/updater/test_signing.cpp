/*
 * Drives the minisign command-line tool through the shell and encodes base64 with libsodium.
 * Signing and key making each build a command, run it, and hand back the signature's text or the
 * secret key's path. A command that fails throws, so a test stops at the cause.
 */
#include "test_signing.h"

#include <sodium.h>

#include <stdexcept>

namespace lmf::updater::test {
namespace {

void run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string in_quotes(const std::string& s) { return "'" + s + "'"; }

}  // namespace

std::string base64_of(const std::string& text) {
  // The length macro counts the closing zero byte, which pop_back removes below. Two bytes of
  // input need 5 places and leave 4 characters.
  std::string out(sodium_base64_ENCODED_LEN(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();
  return out;
}

std::string test_pubkey_setting() { return base64_of(read_text(test_key_dir() / "test-update.pub")); }

std::string sign_file(const std::filesystem::path& file, const std::string& flags, const std::filesystem::path& secret) {
  auto signature = file.string() + ".minisig";
  // The paths are quoted but the flags are not, so the shell splits them into separate arguments.
  run(std::string(LMF_MINISIGN) + " -S -s " + in_quotes(secret.string()) + " -m " + in_quotes(file.string()) + " -x " +
      in_quotes(signature) + " " + flags);
  return read_text(signature);
}

std::filesystem::path make_key_pair(const std::filesystem::path& dir, const std::string& name) {
  auto base = (dir / name).string();
  // -W makes a key without a password, so the tool does not stop to ask for one.
  run(std::string(LMF_MINISIGN) + " -G -W -p " + in_quotes(base + ".pub") + " -s " + in_quotes(base + ".key"));
  return base + ".key";
}

}  // namespace lmf::updater::test
