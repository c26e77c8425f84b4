/*
 * Signs a small shell-script installer with the test key and checks which combinations of key
 * text, signature text, installer bytes and version verify_update_signature accepts. The fixture
 * prepares genuine inputs before each test, and each test alters one or more of them and compares
 * the outcome as plain text. The exact error wording is thus part of what is tested, as is the
 * order in which faults are reported.
 */
#include "updater/update_signature.h"

#include <gtest/gtest.h>

#include "test_files.h"
#include "test_signing.h"

namespace lmf::updater {
namespace {

using test::base64_of;

class UpdateSignature : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_ = "#!/bin/sh\nexit 0\n";
    test::write_text(dir_ / "Lumenleaf_6.2.0.run", installer_);
    pub_file_ = test::read_text(test::test_key_dir() / "test-update.pub");
    // Drops the first line, the comment, and keeps the key line with its line ending. With no
    // newline, npos + 1 wraps to 0 and the whole text stays.
    key_line_ = pub_file_.substr(pub_file_.find('\n') + 1);
    signature_ = base64_of(test::sign_file(dir_ / "Lumenleaf_6.2.0.run", "-t 'timestamp:1\tfile:x\tversion:6.2.0'"));
  }

  // Folds both outcomes into one string, so a failed expectation shows the actual error. The bytes
  // come from installer_ in memory, not from the file that was signed.
  std::string check(const std::string& key, const std::string& signature, const std::string& version = "6.2.0") {
    auto status = verify_update_signature(key, signature, test::bytes_of(installer_), version);
    return status.ok() ? "ok" : status.error();
  }

  // Must stay declared before dir_, whose initializer calls temp_.path().
  test::TempDir temp_;
  const std::filesystem::path& dir_ = temp_.path();
  std::string installer_, pub_file_, key_line_, signature_;
};

TEST_F(UpdateSignature, AcceptsTheKeyFileInItsUsualForms) {
  // The 56 characters are the base64 of a 42-byte minisign key; cutting there sheds the line
  // ending so that CRLF can replace it. The last form wraps the text in U+00A0 and U+3000, so
  // trimming has to cover Unicode spaces as well as ASCII ones.
  for (const std::string& key : {base64_of(pub_file_), base64_of(key_line_), base64_of("\n\n  \n" + pub_file_),
                                 base64_of("untrusted comment: a\r\n\r\n" + key_line_.substr(0, 56) + "\r\n"),
                                 " \t" + base64_of(pub_file_) + "\n", "\xC2\xA0" + base64_of(pub_file_) + "\xE3\x80\x80"})
    EXPECT_EQ(check(key, signature_), "ok") << key;
  EXPECT_EQ(check(base64_of(pub_file_), "\r\n " + signature_ + " \n"), "ok");
}

TEST_F(UpdateSignature, NamesWhatIsWrongWithTheKeyFirst) {
  // The newline is byte 10 at offset 8, hence the numbers in the message. Whitespace is tolerated
  // around the base64, not inside it. The signature is malformed too, which shows that the key is
  // reported first.
  auto inner_break = base64_of(pub_file_).insert(8, "\n");
  EXPECT_EQ(check(inner_break, "%%%"), "Invalid pubkey base64: Invalid symbol 10, offset 8.");
  EXPECT_EQ(check(base64_of("\xff\xfe"), signature_), "Invalid pubkey utf8: invalid UTF-8 sequence at byte 0");
  EXPECT_EQ(check("", signature_), "Public key line not found");
  EXPECT_EQ(check(base64_of("untrusted comment: only\n\n"), signature_), "Public key line not found");
  EXPECT_EQ(check(base64_of("Untrusted comment: capital\n" + key_line_), signature_),
            "Invalid public key: Invalid encoding in minisign data");
  // QUJD is already a complete group of four, so the '=' (byte 61) at offset 4 is one symbol too
  // many.
  EXPECT_EQ(check(base64_of(pub_file_), "QUJD="), "Invalid signature base64: Invalid symbol 61, offset 4.");
  EXPECT_EQ(check(base64_of(pub_file_), base64_of("a\xc3(")), "Invalid signature utf8: invalid UTF-8 sequence at byte 1");
  EXPECT_EQ(check(base64_of(pub_file_), base64_of("not a signature")), "Invalid signature: Invalid encoding in minisign data");
}

TEST_F(UpdateSignature, RefusesEveryForgery) {
  const std::string key = base64_of(pub_file_);
  const char* kRefused = "Update signature verification failed";
  auto legacy = base64_of(test::sign_file(dir_ / "Lumenleaf_6.2.0.run", "-l"));
  auto foreign = base64_of(test::sign_file(dir_ / "Lumenleaf_6.2.0.run", "", test::make_key_pair(dir_, "other")));
  EXPECT_EQ(check(key, legacy), kRefused);
  EXPECT_EQ(check(key, foreign), kRefused);
  // Changes only the copy in memory, turning "/bin" into "/Xin". This comes last because the
  // checks above need the genuine bytes, or they would be refused for the wrong reason.
  installer_[3] = 'X';
  EXPECT_EQ(check(key, signature_), kRefused);
}

TEST_F(UpdateSignature, TiesTheSignatureToTheVersionItNames) {
  const std::string key = base64_of(pub_file_);
  // A genuine installer signed for 6.2.0 cannot be offered as 6.3.0.
  EXPECT_EQ(check(key, signature_, "6.3.0"), "Update signature verification failed");
  // Signatures that name no version (the tool's default comment) are taken as they are.
  auto plain = base64_of(test::sign_file(dir_ / "Lumenleaf_6.2.0.run"));
  EXPECT_EQ(check(key, plain, "6.3.0"), "ok");
}

}  // namespace
}  // namespace lmf::updater
