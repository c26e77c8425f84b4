// The verifier against signatures made by the minisign tool itself, with the test key pair kept
// beside these tests.
#include "updater/minisign.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdlib>

#include "test_files.h"
#include "test_signing.h"

namespace lmf::updater::minisign {
namespace {

namespace fs = std::filesystem;

using test::bytes_of;
using test::read_text;
using test::write_text;

// Cuts off the first line of the file, which is a free comment, and keeps the key itself. Without
// a newline, find returns npos, npos + 1 wraps to 0, and the text comes back whole.
std::string key_line(const std::string& pub_file_text) {
  return pub_file_text.substr(pub_file_text.find('\n') + 1);
}

// The bytes pass through a string built from iterators, so zero bytes inside the data survive.
std::string b64(const std::vector<std::uint8_t>& raw) { return test::base64_of(std::string(raw.begin(), raw.end())); }

class MinisignInterop : public ::testing::Test {
 protected:
  // The same 4121 bytes go to the disk, where the tool signs them, and stay in installer_, which
  // verify reads. The two must stay equal, or even the good signature would fail.
  void SetUp() override {
    installer_ = "#!/bin/sh\necho installer\n" + std::string(4096, 'x');
    write_text(dir_ / "installer.run", installer_);
    key_ = *decode_public_key(key_line(read_text(test::test_key_dir() / "test-update.pub")));
  }
  // Signs the installer with the tool; `flags` are further flags such as -l or -t.
  Signature sign(const std::string& flags = "", const fs::path& secret = test::test_key_dir() / "test-update.key") {
    // The raw text is kept as well as the decoded form, because the line-ending test rewrites it
    // and decodes it again.
    signature_text_ = test::sign_file(dir_ / "installer.run", flags, secret);
    auto decoded = decode_signature(signature_text_);
    EXPECT_TRUE(decoded.ok()) << decoded.error();
    // A failed decode is recorded but does not end the test here, so an empty Signature stands in
    // for the value that cannot be unwrapped.
    return decoded.ok() ? *decoded : Signature{};
  }

  test::TempDir temp_;
  // Refers into temp_, so it has to be declared after it: members are initialised in the order of
  // declaration.
  const fs::path& dir_ = temp_.path();
  std::string installer_;
  std::string signature_text_;
  PublicKey key_;
};

TEST_F(MinisignInterop, ToolSignatureVerifies) {
  // The flags are pasted into a shell command, so the single quotes keep the whole comment, real
  // tabs included, as one argument.
  auto sig = sign("-t 'timestamp:1700000000\tfile:Lumenleaf_6.2.0.run\tversion:6.2.0'");
  EXPECT_TRUE(sig.prehashed);
  EXPECT_EQ(sig.trusted_comment, "timestamp:1700000000\tfile:Lumenleaf_6.2.0.run\tversion:6.2.0");
  auto status = verify(key_, sig, bytes_of(installer_));
  EXPECT_TRUE(status.ok()) << status.error();
}

TEST_F(MinisignInterop, LegacySignatureIsRefused) {
  // The decoder accepts the legacy kind and only marks it as not prehashed. The refusal is the job
  // of verify.
  auto sig = sign("-l");
  EXPECT_FALSE(sig.prehashed);
  EXPECT_FALSE(verify(key_, sig, bytes_of(installer_)).ok());
}

TEST_F(MinisignInterop, AFlippedByteIsRefused) {
  auto sig = sign();
  // Offsets 0, 2060 and 4120 cover both ends and the middle. The XOR changes a single bit, so 'x'
  // becomes 'y' and the length stays the same.
  for (std::size_t at : {std::size_t{0}, installer_.size() / 2, installer_.size() - 1}) {
    auto changed = installer_;
    changed[at] = static_cast<char>(changed[at] ^ 0x01);
    EXPECT_FALSE(verify(key_, sig, bytes_of(changed)).ok()) << at;
  }
  // Here all signed bytes are intact and one more follows, so a check of just the signed prefix
  // would not be enough.
  EXPECT_FALSE(verify(key_, sig, bytes_of(installer_ + "\n")).ok());
}

TEST_F(MinisignInterop, AnotherKeysSignatureIsRefused) {
  // The other key signs the same file, so the installer bytes are right and only the signer
  // differs.
  auto sig = sign("", test::make_key_pair(dir_, "other"));
  auto status = verify(key_, sig, bytes_of(installer_));
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find("key id"), std::string::npos) << status.error();
  // The same signature claiming our key id fails on the signature itself.
  sig.key_id = key_.key_id;
  EXPECT_FALSE(verify(key_, sig, bytes_of(installer_)).ok());
}

TEST_F(MinisignInterop, AnEditedTrustedCommentIsRefused) {
  auto sig = sign("-t 'version:6.1.0'");
  // The signature over the installer still matches. What breaks is the global signature, which
  // also covers the trusted comment.
  sig.trusted_comment = "version:6.2.0";
  EXPECT_FALSE(verify(key_, sig, bytes_of(installer_)).ok());
}

TEST_F(MinisignInterop, CarriageReturnsAndTrailingLinesAreAccepted) {
  // Called for signature_text_ alone; the decoded result is not needed.
  sign();
  std::string crlf;
  for (char c : signature_text_) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  auto sig = decode_signature(crlf + "extra line\n");
  ASSERT_TRUE(sig.ok()) << sig.error();
  EXPECT_TRUE(verify(key_, *sig, bytes_of(installer_)).ok());
}

TEST(MinisignDecoding, RefusesMalformedKeysAndSignatures) {
  // A minisign key is 42 bytes: 2 for the algorithm, 8 for the key id, 32 for the key. The filler
  // passes because decoding judges the form only. This good case comes first, so that each refusal
  // below is due to its own change.
  std::vector<std::uint8_t> raw_key(42, 7);
  raw_key[0] = 'E';
  raw_key[1] = 'd';
  ASSERT_TRUE(decode_public_key(b64(raw_key)).ok());
  auto other_alg = raw_key;
  other_alg[1] = 'D';
  EXPECT_EQ(decode_public_key(b64(other_alg)).error(), "This signature algorithm is not supported by this implementation");
  // 42 bytes make exactly 56 characters without padding, so cutting to 55 breaks the last group,
  // and four more characters decode to 45 bytes. The 41 bytes lack a known algorithm too, yet the
  // encoding error is expected, so the length must be judged first.
  for (const std::string& line : {std::string(""), std::string("not base64!"), b64(std::vector<std::uint8_t>(41, 1)),
                                  b64(raw_key).substr(0, 55), b64(raw_key) + "AAAA"})
    EXPECT_EQ(decode_public_key(line).error(), "Invalid encoding in minisign data") << line;

  // A signature is 74 bytes: 2 for the algorithm, 8 for the key id, 64 for the signature proper.
  // The global signature on the last line is a bare 64 bytes.
  std::vector<std::uint8_t> raw_sig(74, 9);
  raw_sig[0] = 'E';
  raw_sig[1] = 'D';
  std::string global = b64(std::vector<std::uint8_t>(64, 3));
  auto file = [&](const std::string& untrusted, const std::vector<std::uint8_t>& sig_bytes, const std::string& trusted) {
    return untrusted + "\n" + b64(sig_bytes) + "\n" + trusted + "\n" + global + "\n";
  };
  ASSERT_TRUE(decode_signature(file("untrusted comment: x", raw_sig, "trusted comment: t")).ok());
  auto unknown = raw_sig;
  unknown[1] = 'x';
  EXPECT_EQ(decode_signature(file("untrusted comment: x", unknown, "trusted comment: t")).error(),
            "This signature algorithm is not supported by this implementation");
  // In turn: no colon in the first prefix, a capital in the second, a signature one byte short, no
  // global signature line, and no text at all. The prefixes are therefore matched exactly, case
  // included.
  for (const std::string& text : {file("untrusted comment x", raw_sig, "trusted comment: t"),
                                  file("untrusted comment: x", raw_sig, "Trusted comment: t"),
                                  file("untrusted comment: x", std::vector<std::uint8_t>(73, 9), "trusted comment: t"),
                                  std::string("untrusted comment: x\n") + b64(raw_sig) + "\ntrusted comment: t\n",
                                  std::string("")})
    EXPECT_EQ(decode_signature(text).error(), "Invalid encoding in minisign data") << text;
}

// The secret half of the test key lies beside these tests, so a release that trusted it would
// accept installers signed by anyone who has them.
TEST(MinisignKeys, TheReleaseKeyIsNotTheTestKey) {
  auto test_key = decode_public_key(key_line(read_text(test::test_key_dir() / "test-update.pub")));
  auto release_key = decode_public_key(key_line(read_text(LMF_RELEASE_PUBKEY_FILE)));
  ASSERT_TRUE(test_key.ok());
  ASSERT_TRUE(release_key.ok());
  EXPECT_NE(test_key->key_id, release_key->key_id);
  EXPECT_NE(test_key->key, release_key->key);
  // The id as the tool prints it at the end of the comment line.
  auto comment = read_text(test::test_key_dir() / "test-update.pub");
  comment = comment.substr(0, comment.find('\n'));
  // The id is the last word of the comment line. The texts must match exactly, so byte order and
  // letter case both count.
  EXPECT_EQ(key_id_text(test_key->key_id), comment.substr(comment.rfind(' ') + 1));
}

}  // namespace
}  // namespace lmf::updater::minisign
