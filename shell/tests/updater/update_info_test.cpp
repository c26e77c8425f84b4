/*
 * Checks the update information worked out from the running version and a manifest. A builder
 * makes the manifests, with switches that leave out the Linux entry or mark the release mandatory.
 * The results are compared as JSON text, so the order of the keys and the nulls count too.
 */
#include "updater/update_info.h"

#include <gtest/gtest.h>

namespace lmf::updater {
namespace {

Manifest offer(const char* version, bool with_platform = true, bool mandatory = false) {
  Manifest m;
  m.version = version;
  m.notes = "Notes";
  m.pub_date = "2025-03-01";
  m.mandatory = mandatory;
  if (with_platform) m.platforms["linux-x86_64"] = {"sig", "https://cdn.test/a.run"};
  m.platforms["windows-x86_64"] = {"sig", "https://cdn.test/a.msi"};
  return m;
}

// Without an update the offered fields are null and mandatory is false, even when the manifest
// itself says true, as in the mandatory but older case below.
const char* const kNothing =
    R"({"available":false,"version":null,"current_version":"6.1.14","notes":null,"pub_date":null,"mandatory":false})";

TEST(UpdateInfo, OffersANewerReleaseForThisPlatform) {
  EXPECT_EQ(to_json(update_info_for("6.1.14", offer("6.2.0", true, true))).dump(),
            R"({"available":true,"version":"6.2.0","current_version":"6.1.14","notes":"Notes","pub_date":"2025-03-01","mandatory":true})");
}

TEST(UpdateInfo, EverythingElseIsNoUpdate) {
  EXPECT_EQ(to_json(update_info_for("6.1.14", std::nullopt)).dump(), kNothing);            // 204
  EXPECT_EQ(to_json(update_info_for("6.1.14", offer("6.1.14"))).dump(), kNothing);          // same version
  EXPECT_EQ(to_json(update_info_for("6.1.14", offer("6.2.0", false))).dump(), kNothing);    // other platforms only
  EXPECT_EQ(to_json(update_info_for("6.1.14", offer("6.1.0", true, true))).dump(), kNothing);  // mandatory, older
  EXPECT_EQ(to_json(update_info_for("6.1.14", offer("v6.2.0"))).dump(), kNothing);          // not a version
}

}  // namespace
}  // namespace lmf::updater
