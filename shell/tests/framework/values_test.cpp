/*
 * Checks three small rules of the framework without starting an app: which characters an event
 * name may hold, which content type a path's ending gives, and how an Answer is written as JSON
 * text.
 */
#include <gtest/gtest.h>

#include "framework/app.h"
#include "framework/command.h"
#include "framework/content_type.h"

namespace lmf {
namespace {

TEST(EventNames, AllowLettersDigitsAndFourMarks) {
  for (const char* good : {"download-progress", "update-progress", "a/b:c_d", "X9"}) {
    EXPECT_TRUE(check_event_name(good)) << good;
  }
  for (const char* bad : {"", "a b", "a.b", "ä", "a\"b"}) {
    EXPECT_FALSE(check_event_name(bad)) << bad;
  }
}

TEST(ContentTypes, AreTheStandardOnes) {
  EXPECT_EQ(content_type_for("/index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(content_type_for("/assets/pdf.worker-ab12cd34.mjs"), "text/javascript; charset=utf-8");
  // Only the part after the last dot counts, so this is a map and not a script.
  EXPECT_EQ(content_type_for("/assets/index-ab12cd34.js.map"), "application/json");
  EXPECT_EQ(content_type_for("/Lato/Lato-Bold.TTF"), "font/ttf");
  EXPECT_EQ(content_type_for("/site.webmanifest"), "application/manifest+json");
  EXPECT_EQ(content_type_for("/favicon.ico"), "image/vnd.microsoft.icon");
  // The dot belongs to the folder's name; the file has no ending and gets the general type.
  EXPECT_EQ(content_type_for("/.well-known/apple-app-site-association"), "application/octet-stream");
}

TEST(Answers, AreCompactTextWithAnOrderedRecordsMembersInTheirOrder) {
  using ordered = nlohmann::ordered_json;
  EXPECT_EQ(json_text(Answer(ordered{{"status", 200}, {"headers", ordered::array({{"B", "1"}})}, {"body_b64", ""}})),
            R"({"status":200,"headers":[["B","1"]],"body_b64":""})");
  // A plain json object keeps its keys sorted, so error comes out before success although it was
  // given second.
  EXPECT_EQ(json_text(Answer(nlohmann::json{{"success", true}, {"error", nullptr}})), R"({"error":null,"success":true})");
}

}  // namespace
}  // namespace lmf
