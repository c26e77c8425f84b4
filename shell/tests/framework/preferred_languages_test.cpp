/*
 * Checks how POSIX locale names become language tags and how a list of them becomes an ordered
 * preference list that is never empty.
 */
#include <gtest/gtest.h>

#include "framework/preferred_languages.h"

namespace lmf {
namespace {

TEST(PreferredLanguages, TurnsLocaleNamesIntoTags) {
  struct Case {
    std::string locale, tag;
  };
  // Whatever follows a dot or an at sign is cut and the letter case is normalised. A region is two
  // letters or three digits, so "en_GBR" gives no tag at all, not "en".
  const Case cases[] = {
      {"de_DE.UTF-8", "de-DE"}, {"de_DE", "de-DE"},     {"de", "de"},           {"fr_CA.utf8@euro", "fr-CA"},
      {"sr_RS@latin", "sr-RS"}, {"es_419", "es-419"},   {"EN_gb", "en-GB"},     {"C", ""},
      {"POSIX", ""},            {"C.UTF-8", ""},        {"", ""},               {"x_Y", ""},
      {"en_GBR", ""},           {"1a_DE", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(locale_to_language_tag(c.locale), c.tag) << c.locale;
}

TEST(PreferredLanguages, KeepsTheOrderAndEachTagOnceWithEnglishWhenNone) {
  // The first two names both give "de-DE", which is kept once; "C" gives nothing and is skipped.
  EXPECT_EQ(preferred_language_tags({"de_DE.UTF-8", "de_DE", "de.UTF-8", "de", "C"}), (std::vector<std::string>{"de-DE", "de"}));
  EXPECT_EQ(preferred_language_tags({"fr_FR", "en_GB", "fr"}), (std::vector<std::string>{"fr-FR", "en-GB", "fr"}));
  EXPECT_EQ(preferred_language_tags({"C", "POSIX"}), (std::vector<std::string>{"en-US"}));
  EXPECT_EQ(preferred_language_tags({}), (std::vector<std::string>{"en-US"}));
}

}  // namespace
}  // namespace lmf
