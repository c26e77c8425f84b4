/*
 * Builds the update request's URL and headers by plain text substitution.
 */
#include "updater/feed_request.h"

#include "updater/platform.h"

namespace lmf::updater {
namespace {

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a value that itself contains the placeholder
  // cannot loop forever.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

std::string fill_endpoint_template(std::string_view endpoint, std::string_view current_version) {
  // The passes run in sequence, so a later one also replaces placeholders that an earlier value
  // brought in.
  std::string url = replace_all(std::string(endpoint), "{{target}}", kUpdateTarget);
  url = replace_all(std::move(url), "{{arch}}", kUpdateArch);
  return replace_all(std::move(url), "{{current_version}}", current_version);
}

HeaderPairs feed_headers(const std::optional<std::string>& token) {
  if (!token) return {};
  return {{"Authorization", "Bearer " + *token}};
}

}  // namespace lmf::updater
